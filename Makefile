# The README's commands. Each one installs what is missing, configures and builds.
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs: briefly in `make test`, longer in `make fuzz`.
FUZZ_TEST_SECONDS ?= 20
FUZZ_SECONDS ?= 300
FUZZ_RUN_SECONDS ?= $(FUZZ_TEST_SECONDS)
# Where `make install` puts the game; DESTDIR stages it below another root (for packagers).
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: deps play test bench fuzz build-release build-asan build-fuzz package install clean

deps:
	@bash scripts/deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

build-fuzz: deps
	@cmake --preset fuzz -DIDLETREE_FUZZ_SECONDS=$(FUZZ_RUN_SECONDS) >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

play: build-release
	./build/release/src/idletree $(ARGS)

test: build-asan
	ctest --preset asan -j $(JOBS)
	@# The crash harness's counts, from the test log CTest keeps.
	@grep -h '^crash harness:' build/asan/Testing/Temporary/LastTest.log || true
	@$(MAKE) --no-print-directory build-fuzz FUZZ_RUN_SECONDS=$(FUZZ_TEST_SECONDS)
	ctest --preset fuzz -j $(JOBS)

fuzz:
	@$(MAKE) --no-print-directory build-fuzz FUZZ_RUN_SECONDS=$(FUZZ_SECONDS)
	ctest --preset fuzz -j $(JOBS)

bench: build-release
	@set -e; for b in build/release/bench/bench_*; do echo "== $$b"; $$b $(BENCH_ARGS); done

# The Debian package of the release build, left in build/release.
package: build-release
	@set -e; cd build/release; cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }; \
	  deb=$$(sed -n 's/^CPack: - package: \(.*\) generated\.$$/\1/p' cpack.log); \
	  [ -n "$$deb" ] || { cat cpack.log; echo "package: cpack named no package" >&2; exit 1; }; \
	  echo "$$deb"

install: build-release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

clean:
	rm -rf build
