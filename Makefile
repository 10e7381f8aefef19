# Thin wrappers over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: play run test build-release build-debug bench plain-test fuzz ci deps clean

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

# Every test again on an optimised build without sanitizers (it also builds the benchmarks), then
# one short run of every benchmark: none may allocate per steady frame, step or raise.
plain-test: deps
	@cmake --preset plain >/dev/null
	@cmake --build --preset plain -j $(JOBS)
	cd build/plain && ctest --output-on-failure -j $(JOBS)
	scripts/check-allocations.sh build/plain/bench

# The fuzz targets (only they and what they link), built with clang, each run for FUZZ_SECONDS
# from its seeds.
FUZZ_SECONDS ?= 5
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

# What CI runs: make test, make plain-test and make fuzz.
ci:
	.ci/run

clean:
	rm -rf build
