# Thin wrappers over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: play run test build-release build-debug bench plain-test soak-short fuzz ci deps clean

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

# A short soak on the builds of `make test` and `make plain-test` (about half a minute): the bot
# plays 12 levels under the sanitizers and 120 optimised levels sampled every 10, which may not
# grow beyond a bound. tools/soak.py without options is the long form (1,000 levels each way).
soak-short:
	python3 tools/soak.py --sanitized-levels 12 --levels 120 --every 10 --rule bounded \
		--debug-binary build/debug/app/merge-arena --release-binary build/plain/app/merge-arena \
		--out build/soak

# The fuzz targets (only they and what they link), built with clang, each run for FUZZ_SECONDS
# from its seeds.
FUZZ_SECONDS ?= 5
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

# What CI runs: make test, make plain-test, make soak-short and make fuzz.
ci:
	.ci/run

clean:
	rm -rf build
