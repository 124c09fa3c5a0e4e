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

# The bundled sample drawing and its symbols to DXF by PVDXF, and that DXF back to a drawing
# by DXFPV, both in batch mode, as a user runs them.
DEMO := $(BUILD)/demo
PRODUCT := $(CURDIR)/$(BUILD)/product
demo: build
	rm -rf $(DEMO) && mkdir -p $(DEMO)/DXF $(DEMO)/BACK/SYMBOLS
	cp -r examples/. $(DEMO)/
	cd $(DEMO) && $(PRODUCT)/pvdxf -B -SSYMBOLS SAMPLE.PIC 'DXF\SAMPLE.DXF'
	cd $(DEMO) && $(PRODUCT)/dxfpv -B '-SBACK\SYMBOLS' 'DXF\SAMPLE.DXF' 'BACK\SAMPLE.PIC'
	@echo
	@echo "Drawing converted:  $(DEMO)/SAMPLE.PIC (symbols in $(DEMO)/SYMBOLS/)"
	@echo "DXF written:        $(DEMO)/DXF/SAMPLE.DXF"
	@echo "Drawing read back:  $(DEMO)/BACK/SAMPLE.PIC"
	@echo "Symbols read back:  $(DEMO)/BACK/SYMBOLS/"
	@echo "Protocols:          $(PRODUCT)/PVDXF.PRO, $(PRODUCT)/DXFPV.PRO"

# Every fuzz/*_fuzz.cpp built with clang, libFuzzer and the sanitizers, each run for 60 seconds.
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target pv_fuzz_all
	bash fuzz/run-all.sh build-fuzz 60

clean:
	rm -rf build build-asan build-clang build-fuzz
