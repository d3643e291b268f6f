# The README's commands. Each one installs what is missing, configures and builds.
JOBS ?= $(shell nproc)

.PHONY: deps play test bench build-release build-asan clean

deps:
	@bash scripts/deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

play: build-release
	./build/release/src/idletree $(ARGS)

test: build-asan
	ctest --preset asan -j $(JOBS)

bench: build-release
	@set -e; for b in build/release/bench/bench_*; do echo "== $$b"; $$b $(BENCH_ARGS); done

clean:
	rm -rf build
