# The README's commands. `make run` and `make test` install what is missing,
# build, and then start the program or run every test.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test test-asan bench fuzz demo package clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/pixora

# Every test, then the core tests again under the address and
# undefined-behaviour sanitizers. The command-line crash runs (a process
# killed at every sync point, hundreds of starts each) are left out of the
# sanitizer pass: they check what lands on the disk, which the plain pass
# already does, and the code they drive runs under the sanitizers in the
# other tests.
ASAN_SKIP ?= CliCrash\.|/Crash\.

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIXORA_SANITIZE=ON \
	  -DPIXORA_BUILD_GUI=OFF -DPIXORA_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -E '$(ASAN_SKIP)'

bench: build
	$(BUILD)/bin/pixora_bench

# A Debian package of what `cmake --install` puts in place:
# $(BUILD)/pixora_<version>_<arch>.deb, for `sudo apt-get install ./...deb`.
package: build
	@cd $(BUILD) && cpack -G DEB

# A headless run on a fresh sample project: wiring, frames, SD files, DXF.
demo: build
	@scripts/demo.sh $(BUILD)

# Every libFuzzer target for FUZZ_SECONDS; a crash stops with its input saved.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPIXORA_BUILD_FUZZ=ON -DPIXORA_BUILD_GUI=OFF -DPIXORA_BUILD_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@for f in $(FUZZ_BUILD)/bin/*_fuzz; do \
	  name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/$$name || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
