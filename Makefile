# The README's commands. Each one installs what is missing, configures and builds.
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs: briefly in `make test`, longer in `make fuzz`.
FUZZ_TEST_SECONDS ?= 20
FUZZ_SECONDS ?= 300
FUZZ_RUN_SECONDS ?= $(FUZZ_TEST_SECONDS)

.PHONY: deps play test bench fuzz build-release build-asan build-fuzz clean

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
	@$(MAKE) --no-print-directory build-fuzz FUZZ_RUN_SECONDS=$(FUZZ_TEST_SECONDS)
	ctest --preset fuzz -j $(JOBS)

fuzz:
	@$(MAKE) --no-print-directory build-fuzz FUZZ_RUN_SECONDS=$(FUZZ_SECONDS)
	ctest --preset fuzz -j $(JOBS)

bench: build-release
	@set -e; for b in build/release/bench/bench_*; do echo "== $$b"; $$b $(BENCH_ARGS); done

clean:
	rm -rf build
