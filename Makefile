# `make run` sets up, builds and plays; `make test` sets up, builds and runs every test twice
# (a normal build and a sanitizer build); `make bench` times the engine and prints the curve.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build bootstrap bench clean

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/cellbound $(ARGS)

test: bootstrap
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	ctest --preset release
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# The timing benchmarks, then the difficulty curve as the scripted player climbs it (both ad
# policies, levels 1-100 on four seeds, and levels 101-300 on two). CURVE_ARGS replaces the curve's
# options.
CURVE_ARGS ?= --levels 100 --seeds 1-4 --ads both --sample-to 300 --sample-seeds 1-2 --jobs 4
bench: build
	./build/release/cellbound_bench
	./build/release/curve $(CURVE_ARGS)

clean:
	rm -rf build
