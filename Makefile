# Thin wrappers over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: play run test build-release build-debug bench deps clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: build-release
	./build/release/app/merge-arena

# The game with arguments: make run ARGS="--headless --frames 120"
run: build-release
	./build/release/app/merge-arena $(ARGS)

test: build-debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)

clean:
	rm -rf build
