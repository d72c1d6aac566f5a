# make test  : install missing packages, sanitizer build, run every test
# make run   : install missing packages, release build, run the demo
# make bench : release build, run the benchmarks
JOBS ?= $(shell nproc)
TEST_DIR := build/test
TSAN_DIR := build/tsan
REL_DIR  := build/release

.PHONY: setup test run bench clean

setup:
	./scripts/setup-deps.sh

test: setup
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBRIK_SANITIZE=address,undefined -DNUBRIK_BUILD_BENCH=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	@# The benchmarks are built here too (not run), so that they never fall behind.
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)
	@# The threading tests (and the Audio Unit thread and listener tests) run again under ThreadSanitizer, which cannot share a build with ASan.
	@if ls tests/threads/*.cpp >/dev/null 2>&1; then \
	  cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBRIK_SANITIZE=thread -DNUBRIK_BUILD_BENCH=OFF && \
	  cmake --build $(TSAN_DIR) -j $(JOBS) --target test_threads test_au && \
	  ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS) -R '^threads\.|^au\..*(Thread|Listener)'; \
	fi

run: setup
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DNUBRIK_BUILD_BENCH=ON
	cmake --build $(REL_DIR) -j $(JOBS)
	./scripts/demo.sh $(REL_DIR)

bench: setup
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DNUBRIK_BUILD_BENCH=ON
	cmake --build $(REL_DIR) -j $(JOBS)
	@set -e; for b in $(REL_DIR)/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done
	./scripts/bench-host.sh $(REL_DIR)

clean:
	rm -rf build
