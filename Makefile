# Front door: `make check` sets up, builds and runs every test; `make demo` runs the sample.
JOBS ?= $(shell nproc)
ifeq ($(SANITIZE),1)
BUILD := build-asan
CMAKE_FLAGS := -DPV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD := build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

.PHONY: check build deps demo fuzz bench clean

deps:
	bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every fuzz/*_fuzz.cpp built with clang, libFuzzer and the sanitizers, each run for 60 seconds.
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target pv_fuzz_all
	bash fuzz/run-all.sh build-fuzz 60

clean:
	rm -rf build build-asan build-fuzz
