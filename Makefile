# make test  : install missing packages; sanitizer build (with the main-thread
#              checks), then a release build, each running every test; the
#              fuzz targets' short runs (with clang)
# make run   : install missing packages, release build of the component and the
#              host only, link bin/nubrik-host, run the demo
# make bench : release build, run the benchmarks
# make fuzz  : long runs of the fuzz targets (FUZZ_SECONDS each)
# make install-lv2 / uninstall-lv2 : the LV2 bundle into (out of) ~/.lv2/,
#              or $LV2_INSTALL_DIR when set
JOBS ?= $(shell nproc)
TEST_DIR := build/test
TSAN_DIR := build/tsan
REL_DIR  := build/release
RUN_DIR  := build/run
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 600
# Longest input of a long fuzz run of the state and preset-file targets.
FUZZ_MAX_LEN ?= 8192
FUZZ_TARGETS := state preset_file param_text

.PHONY: setup test run bench fuzz fuzz-build clean lv2-bundle install-lv2 uninstall-lv2
LV2_INSTALL_DIR ?= $(HOME)/.lv2

setup:
	@./scripts/setup-deps.sh

test: setup
	@# The editor's main-thread checks are on here, although the build type defines NDEBUG.
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBRIK_SANITIZE=address,undefined -DNUBRIK_BUILD_BENCH=ON \
	  -DNUBRIK_THREAD_CHECKS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	@# The benchmarks are built here too (not run), so that they never fall behind.
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)
	@# The threading tests (and the Audio Unit thread and listener tests, the event listeners' own, and the editor opened while audio renders) run again under ThreadSanitizer, which cannot share a build with ASan.
	@if ls tests/threads/*.cpp >/dev/null 2>&1; then \
	  cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBRIK_SANITIZE=thread -DNUBRIK_BUILD_BENCH=OFF && \
	  cmake --build $(TSAN_DIR) -j $(JOBS) --target test_threads test_au test_audiounit test_conformance test_lv2 test_lv2ui && \
	  ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS) -R '^threads\.|^au\..*(Thread|Listener)|^audiounit\..*Thread|^conformance\.EditorWhileRendering\.|^lv2\..*Thread|^lv2ui\..*Thread'; \
	fi
	@# The whole suite again in the release configuration: an optimised build with a reusing allocator shows faults that the sanitizer build hides.
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DNUBRIK_BUILD_BENCH=ON
	cmake --build $(REL_DIR) -j $(JOBS)
	ctest --test-dir $(REL_DIR) --output-on-failure -j $(JOBS)
	@# A short fixed-seed run of every fuzz target, from its committed corpus;
	@# the fuzz targets are left out, with a line that says why, when TinyXML's
	@# Debian source cannot be had.
	@if command -v clang++ >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory fuzz-build && \
	  if [ ! -f $(FUZZ_DIR)/fuzz-left-out.txt ]; then \
	    ctest --test-dir $(FUZZ_DIR) --output-on-failure -j $(JOBS); \
	  fi; \
	else \
	  echo "make test: clang++ is missing, the fuzz targets are not built"; \
	fi

# Only the component and the host, in a folder of their own: `make test`'s
# builds are left alone. The build's output goes to a log, shown on failure.
run: setup
	@mkdir -p $(RUN_DIR)
	@echo "make run: building the component and nubrik-host (Release) in $(RUN_DIR)/"
	@{ cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=Release -DNUBRIK_BUILD_TESTS=OFF -DNUBRIK_BUILD_BENCH=OFF && \
	   cmake --build $(RUN_DIR) -j $(JOBS) --target Nubrik nubrik-host nubrik_lv2_bundle; } >$(RUN_DIR)/build.log 2>&1 || \
	 { tail -n 40 $(RUN_DIR)/build.log; echo "make run: the build failed (whole log: $(RUN_DIR)/build.log)"; exit 1; }
	@mkdir -p bin && ln -sfn ../$(RUN_DIR)/host/nubrik-host bin/nubrik-host
	@echo "make run: built $(RUN_DIR)/Nubrik.component/ and $(RUN_DIR)/host/nubrik-host, linked as bin/nubrik-host"
	@echo "make run: built the LV2 plug-in $(RUN_DIR)/lv2/Nubrik.lv2/; make install-lv2 copies it to $(LV2_INSTALL_DIR)/"
	@./scripts/demo.sh $(RUN_DIR) out

bench: setup
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DNUBRIK_BUILD_BENCH=ON
	cmake --build $(REL_DIR) -j $(JOBS)
	@set -e; for b in $(REL_DIR)/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done
	./scripts/bench-host.sh $(REL_DIR)

# The fuzz targets: clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# TinyXML compiled in from its Debian source package, which the configure step
# fetches into the build folder, or says why it cannot.
fuzz-build:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBRIK_SANITIZE=address,undefined -DNUBRIK_BUILD_FUZZ=ON \
	  -DNUBRIK_BUILD_TESTS=OFF -DNUBRIK_BUILD_BENCH=OFF
	@# Left out (the configure step said why): nothing to build.
	@if [ ! -f $(FUZZ_DIR)/fuzz-left-out.txt ]; then \
	  cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS)); \
	fi

# Each target in turn for FUZZ_SECONDS, from the committed corpus plus what
# earlier long runs found (kept in $(FUZZ_DIR)/corpus); findings go to
# $(FUZZ_DIR)/artifacts.
fuzz: setup fuzz-build
	@if [ -f $(FUZZ_DIR)/fuzz-left-out.txt ]; then \
	  echo "make fuzz: the fuzz targets are left out: $$(cat $(FUZZ_DIR)/fuzz-left-out.txt)"; exit 1; fi
	@mkdir -p $(FUZZ_DIR)/artifacts
	@set -e; for t in $(FUZZ_TARGETS); do \
	  len=$(FUZZ_MAX_LEN); if [ $$t = param_text ]; then len=256; fi; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  ./scripts/fuzz-run.sh $(FUZZ_DIR)/fuzz_$$t fuzz/corpus/$$t $(FUZZ_DIR)/corpus/$$t \
	    -max_total_time=$(FUZZ_SECONDS) -max_len=$$len -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/artifacts/$$t-; \
	done

# The LV2 bundle alone, in make run's folder.
lv2-bundle: setup
	@mkdir -p $(RUN_DIR)
	@{ cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=Release -DNUBRIK_BUILD_TESTS=OFF -DNUBRIK_BUILD_BENCH=OFF && \
	   cmake --build $(RUN_DIR) -j $(JOBS) --target nubrik_lv2_bundle; } >$(RUN_DIR)/build.log 2>&1 || \
	 { tail -n 40 $(RUN_DIR)/build.log; echo "make: the build failed (whole log: $(RUN_DIR)/build.log)"; exit 1; }

# A copy, not a link: the installed plug-in keeps working after make clean.
install-lv2: lv2-bundle
	@mkdir -p "$(LV2_INSTALL_DIR)"
	@rm -rf "$(LV2_INSTALL_DIR)/Nubrik.lv2.new"
	@cp -R $(RUN_DIR)/lv2/Nubrik.lv2 "$(LV2_INSTALL_DIR)/Nubrik.lv2.new"
	@rm -rf "$(LV2_INSTALL_DIR)/Nubrik.lv2"
	@mv "$(LV2_INSTALL_DIR)/Nubrik.lv2.new" "$(LV2_INSTALL_DIR)/Nubrik.lv2"
	@echo "make install-lv2: installed $(LV2_INSTALL_DIR)/Nubrik.lv2/ (URI urn:com.nubrik.audiounit.Nubrik)"

uninstall-lv2:
	@if [ -d "$(LV2_INSTALL_DIR)/Nubrik.lv2" ]; then rm -rf "$(LV2_INSTALL_DIR)/Nubrik.lv2"; \
	  echo "make uninstall-lv2: removed $(LV2_INSTALL_DIR)/Nubrik.lv2/"; \
	else echo "make uninstall-lv2: $(LV2_INSTALL_DIR)/Nubrik.lv2/ is not there"; fi

clean:
	rm -rf build bin
