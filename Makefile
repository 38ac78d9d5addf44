# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= 2
# ON makes every compiler warning in our own code an error (.ci/run sets it). Off by default,
# so a newer compiler's new warnings never stop a developer's build; the value is passed on
# every configure, so the build folder follows the command line instead of an old cache.
VARUNO_WERROR ?= OFF

.PHONY: run test deps configure build package package-check bench sanitize fuzz

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVARUNO_WERROR=$(VARUNO_WERROR) >/dev/null

# Everything: the program, the stand-in, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS)

# Only what `make run` starts, so a first run does not wait for the tests to be linked.
run: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target varuno_pc varuno-standin
	@bash scripts/run.sh $(BUILD_DIR)

test: build
	@bash scripts/with-test-env.sh ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 600

# The Debian package (build/varuno_<version>_<arch>.deb), built from a Release build.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# The newest package on a clean Debian 12 root: apt installs it, its program must look as the
# build's does, and lintian must find no error. Needs root (or sudo); `make test` leaves it out.
package-check: package
	@bash scripts/package-check.sh $(BUILD_DIR) "$$(ls -t $(BUILD_DIR)/varuno_*.deb 2>/dev/null | head -1)"

# Every benchmark in one table (start-up and memory against a bare Qt Quick window, then the
# others); not part of `make test`. BENCH_RUNS sets the runs per start-up figure (default 5).
bench: build
	@bash scripts/with-test-env.sh python3 bench/run_bench.py $(BUILD_DIR) $${BENCH_RUNS:-5}

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer in its own
# folder; any report fails the run. Leak suppressions (scripts/sanitize/lsan.supp) cover only
# memory that system libraries keep for the life of the process.
SANITIZE_DIR ?= build-sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARUNO_SANITIZE=ON -DVARUNO_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_DIR) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/scripts/sanitize/ubsan.supp \
	  bash scripts/with-test-env.sh ctest --test-dir $(SANITIZE_DIR) --output-on-failure --timeout 900

# libFuzzer targets (fuzz/) built with clang, ASan and UBSan in their own folder, each run for
# FUZZ_SECONDS (default 300) on a scratch copy of its seeds; any crash, leak, sanitizer report
# or hang fails the run. Not part of `make test`.
FUZZ_DIR ?= build-fuzz
fuzz: deps
	@cmake -S fuzz -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_DIR) -j$(JOBS)
	@bash scripts/fuzz.sh $(FUZZ_DIR) $${FUZZ_SECONDS:-300}
