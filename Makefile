# Front door: `make check` sets up, builds and runs every test; `make demo` runs the sample.
JOBS ?= $(shell nproc)
# SANITIZE=1: AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/; CLANG=1: built
# with clang in build-clang/; WERROR=1: warnings are errors (CI).
ifeq ($(SANITIZE),1)
BUILD := build-asan
CMAKE_FLAGS := -DPV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else ifeq ($(CLANG),1)
BUILD := build-clang
CMAKE_FLAGS := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
BUILD := build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
CMAKE_FLAGS += -DPV_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)

.PHONY: check build deps demo fuzz clean

deps:
	bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The bundled sample drawing and its symbols to DXF, and that DXF back to a drawing.
DEMO := $(BUILD)/demo
demo: build
	rm -rf $(DEMO) && mkdir -p $(DEMO)/SYMBOLS
	$(BUILD)/tests/e2e/pv_export_one examples/SYMBOLS examples/SAMPLE.PIC $(DEMO)/SAMPLE.DXF
	$(BUILD)/tests/e2e/pv_import_one $(DEMO)/SAMPLE.DXF $(DEMO)/SAMPLE.PIC $(DEMO)/SYMBOLS
	@echo
	@echo "DXF written:        $(DEMO)/SAMPLE.DXF"
	@echo "Drawing read back:  $(DEMO)/SAMPLE.PIC"
	@echo "Symbols read back:  $(DEMO)/SYMBOLS/"

# Every fuzz/*_fuzz.cpp built with clang, libFuzzer and the sanitizers, each run for 60 seconds.
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target pv_fuzz_all
	bash fuzz/run-all.sh build-fuzz 60

clean:
	rm -rf build build-asan build-clang build-fuzz
