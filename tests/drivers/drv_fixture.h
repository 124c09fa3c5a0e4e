// Test fixture for the driver interface: fake drivers behind recorders, empty device and
// interrupt tables, and a temporary directory mapped as drive T: for driver images.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "drivers/drv.h"
#include "platform/dos_file.h"
#include "platform/drv_functions.h"
#include "platform/pf_devtab.h"
#include "tests/support/test_reset.h"

// A fake driver: answers through a test-supplied function, 0 when there is none.
struct drv_fake {
    std::function<int16_t(drv_call&)> answer;
};
inline int16_t drv_fake_fn(void* self, drv_call& c) {
    auto* f = static_cast<drv_fake*>(self);
    return f->answer ? f->answer(c) : 0;
}

class drv_test : public ::testing::Test {
protected:
    std::vector<pf_rec_line> log;
    drv_fake fake[4];
    pf_recorder rec[4];
    std::filesystem::path tmp;

    void SetUp() override {
        test_reset_all();
        pf_devtab_reset();
        drv = {};
        static const char* const names[4] = {"AD", "GD", "DG", "DA"};
        for (int i = 0; i < 4; ++i) {
            rec[i].name = names[i];
            rec[i].inner = drv_entry{drv_fake_fn, &fake[i]};
            rec[i].log = &log;
        }
        unsetenv("CNF");
        unsetenv("cnf");
        char buf[] = "/tmp/drvtestXXXXXX";
        ASSERT_NE(mkdtemp(buf), nullptr);
        tmp = buf;
        std::filesystem::create_directory(tmp / "DRV");
        setenv("PV_DRIVES", ("T=" + tmp.string()).c_str(), 1);
        dos_drives_init();
        ASSERT_EQ(dos_set_drive(20), 0);
        ASSERT_EQ(dos_chdir("T:\\"), 0);
    }
    void TearDown() override {
        pf_devtab_reset();
        drv = {};
        unsetenv("CNF");
        unsetenv("cnf");
        std::error_code ec;
        std::filesystem::remove_all(tmp, ec);
    }

    drv_entry entry(int i) { return pf_recording(rec[i]); }
    // The in-process way of being found: a device whose control data is the entry.
    void install_device(int i) {
        static const char* const dev[4] = {"AD_C_LIB", "GD_C_LIB", "DG_C_LIB", "DA_C_LIB"};
        pf_dev_register(dev[i], entry(i));
    }
    // A graphics driver whose open replies A5h with the level.
    void install_gd(int level) {
        install_device(drv_gd);
        fake[drv_gd].answer = [level](drv_call& c) -> int16_t {
            if (c.fn == drv_fn::open) c.out[0] = static_cast<int16_t>(0xA500 | level);
            return 0;
        };
    }
    void write_file(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream o(p, std::ios::binary);
        o.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    // The calls logged for one driver, as function numbers.
    std::vector<int> fns(const std::string& driver) {
        std::vector<int> r;
        for (auto& l : log)
            if (l.driver == driver) r.push_back(l.in.fn);
        return r;
    }
};
