# `make run` sets up, builds and plays; `make test` sets up, builds and runs every test twice
# (a normal build and a sanitizer build).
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

bench: build
	./build/release/cellbound_bench

clean:
	rm -rf build
