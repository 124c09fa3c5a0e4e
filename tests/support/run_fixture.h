// Test fixture of the runs over a file list: a temporary drive T: with the sources, the
// product's messages and header template from drive P:, the real reporter writing the
// protocol into memory, and a digitizer that presses Esc while a chosen file is converted and
// answers the stop question from a list. Header only: the export and import tests use it.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "convert/cvm.h"
#include "drivers/drv.h"
#include "forms/msg.h"
#include "forms/msk.h"
#include "platform/drv_functions.h"
#include "platform/key_codes.h"
#include "tests/support/product_drive.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

struct run_keys {
    int16_t esc_file = 0;  // Esc is waiting while this file of the list is converted
    bool esc_sent = false;
    std::deque<int16_t> answers;  // keys for the waits (the stop question); Esc when used up
};

inline int16_t run_fake_dg(void* self, drv_call& c) {
    auto* k = static_cast<run_keys*>(self);
    const bool esc = k->esc_file != 0 && cvm.file_number == k->esc_file && !k->esc_sent;
    if (c.fn == dg_fn::key_ready) return esc ? int16_t(key::esc) : int16_t(0);
    if (c.fn != dg_fn::get_key) return 0;
    if (esc) {
        k->esc_sent = true;
        return key::esc;
    }
    if (k->answers.empty()) return key::esc;
    const int16_t a = k->answers.front();
    k->answers.pop_front();
    return a;
}

class run_test : public ::testing::Test {
protected:
    temp_drive drive{'T', true};
    run_keys keys;
    char* proto_buf = nullptr;
    size_t proto_len = 0;

    void SetUp() override {
        test_reset_all();
        test_start_headless();
        drv.slots[2].call = drv_entry{run_fake_dg, &keys};
        const std::string p = test_product_drive();
        for (auto& d : msg.prefix) d = p;
        ASSERT_EQ(msg_load_names("POMVEL", msg.names, msg.names_count), 0);
        ASSERT_EQ(msg_load_all("PVMESDXF", cvm.messages, cvm.message_count), 0);
        cvm_install_hooks();
        cvm.program_dir = cvm.main_dir = cvm.cnf_dir = p;
        cvm.source_dir = "T:\\";
        cvm.target_dir = "T:\\OUT\\";
        cvm.symbol_dir = "T:\\SYM\\";
        drive.mkdir("OUT");
        drive.mkdir("SYM");
        // As a run goes: reports logged, their windows closed at once.
        cvm.logging = 1;
        cvm_set_protocol_switch(1);
        cvm.protocol_file = open_memstream(&proto_buf, &proto_len);
    }
    void TearDown() override {
        if (cvm.protocol_file) std::fclose(cvm.protocol_file);
        cvm.protocol_file = nullptr;
        std::free(proto_buf);
        drv = {};
    }
    // Starts the protocol again, empty.
    void new_protocol() {
        std::fclose(cvm.protocol_file);
        std::free(proto_buf);
        proto_buf = nullptr;
        proto_len = 0;
        cvm.protocol_file = open_memstream(&proto_buf, &proto_len);
    }
    std::string protocol() {
        std::fflush(cvm.protocol_file);
        return std::string(proto_buf, proto_len);
    }
    // The list the source check would make of these names ("A.PIC").
    void list(const std::vector<std::string>& names) {
        cvm.file_list.count = 0;
        for (const std::string& n : names) {
            dir_entry& e = cvm.file_list.entry[size_t(++cvm.file_list.count)];
            e = dir_entry{};
            const size_t dot = n.find('.');
            std::snprintf(e.name, sizeof e.name, "%s", n.substr(0, dot).c_str());
            std::snprintf(e.ext, sizeof e.ext, "%s", n.substr(dot + 1).c_str());
        }
    }
    // The protocol header of one file, as the run writes it.
    std::string header(const std::string& source_label, const std::string& source,
                       const std::string& target_label, const std::string& target) {
        return "\n" + std::string(75, '-') + "\n\n" + source_label + "  " + source + "\n" +
               target_label + "  " + target + "\n\n";
    }
    // A run over A, B and C (written to OUT\ with the extension ext) with Esc pressed while B
    // is converted, then Enter (the run goes on) or Esc (it stops) at the stop question: the
    // protocol, B's earlier output as it was, C converted only after Enter, the run state.
    void esc_in_the_second_file(int16_t (*run)(msk_field*), const std::string& ext,
                                const std::function<std::string(const std::string&)>& head) {
        for (int16_t answer : {key::enter, key::esc}) {
            SCOPED_TRACE(answer);
            drive.write("OUT/B." + ext, "OLD");
            std::filesystem::remove(drive.host_path("OUT/C." + ext));
            new_protocol();
            cvm.run_state = cvm_run_ok;
            keys = {};
            keys.esc_file = 2;
            keys.answers = {answer};
            const bool go_on = answer == key::enter;
            EXPECT_EQ(run(nullptr), go_on ? 1 : 2);
            std::string expected =
                head("A") + "\tFinished without errors\n" + head("B") + "\tFile abandoned\n";
            const std::string c_source = "T:\\C." + std::string(ext == "PIC" ? "DXF" : "PIC");
            // A stopped run still names the file it never tried.
            expected += go_on ? head("C") + "\tFinished without errors\n"
                              : "\t" + c_source + "\n\tNot converted - the run was stopped\n";
            EXPECT_EQ(protocol(), expected);
            EXPECT_EQ(drive.read("OUT/B." + ext), "OLD");
            EXPECT_EQ(drive.exists("OUT/C." + ext), go_on);
            EXPECT_TRUE(temporaries().empty());
            // A file left unconverted without a report: -3, whether or not the run went on;
            // the exit status 0, but 1 for a batch run, which did not do all it was asked.
            EXPECT_EQ(cvm.run_state, cvm_run_stopped);
            EXPECT_EQ(cvm_exit_status(), 0);
            cvm.batch = 1;
            EXPECT_EQ(cvm_exit_status(), 1);
            cvm.batch = 0;
        }
    }
    // Files of a directory of the drive whose names end in the temporary extensions.
    std::vector<std::string> temporaries(const std::string& rel = "OUT") {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(drive.host_path(rel)))
            if (e.path().extension().string().rfind(".$", 0) == 0)
                out.push_back(e.path().filename().string());
        return out;
    }
};
