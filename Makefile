# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= 2

.PHONY: run test deps build package bench

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@bash scripts/run.sh $(BUILD_DIR)

test: build
	@bash scripts/with-test-env.sh ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 600

# The Debian package (build/varuno_<version>_<arch>.deb), built from a Release build.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# Every benchmark in one table (start-up and memory against a bare Qt Quick window, then the
# others); not part of `make test`. BENCH_RUNS sets the runs per start-up figure (default 5).
bench: build
	@bash scripts/with-test-env.sh python3 bench/run_bench.py $(BUILD_DIR) $${BENCH_RUNS:-5}
