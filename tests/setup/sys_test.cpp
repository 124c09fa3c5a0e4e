// The set-up tools' device layer: the driver start-up with its console lines and what a
// failure closes, the close, the screen switch, the graphics text lines and the cursor shape.
#include <functional>

#include "platform/drv_functions.h"
#include "platform/exits.h"
#include "platform/pf_alpha.h"
#include "platform/pf_dig.h"
#include "platform/pf_graphics.h"
#include "platform/process.h"
#include "tests/setup/setup_fixture.h"

namespace {

std::vector<pf_rec_line>* console_log = nullptr;
// Console lines land in the drivers' call log, so the order of closes and line shows.
void console_to_log(const char* text) {
    pf_rec_line l;
    l.driver = "CONSOLE";
    l.text = text;
    console_log->push_back(l);
}

// A driver entry in front of a real one that can refuse its initialisation.
struct gate {
    drv_entry real;
    bool refuse_init = false;
};
int16_t gate_fn(void* self, drv_call& c) {
    auto* g = static_cast<gate*>(self);
    if (c.fn == drv_fn::init && g->refuse_init) return 1;
    return g->real.fn(g->real.self, c);
}

struct SysOpen : setup_test {
    std::vector<pf_rec_line> log;
    gate gates[3] = {
        {{pf_alpha_entry, nullptr}}, {{pf_gfx_entry, nullptr}}, {{pf_dig_entry, nullptr}}};
    pf_recorder rec[3];

    void SetUp() override {
        setup_test::SetUp();
        pf_devtab_reset();
        log.clear();
        console_log = &log;
        dos_hook.console_line = console_to_log;
        static const char* const names[3] = {"AD", "GD", "DG"};
        for (int i = 0; i < 3; ++i) {
            gates[i].refuse_init = false;
            rec[i] = {};
            rec[i].name = names[i];
            rec[i].inner = drv_entry{gate_fn, &gates[i]};
            rec[i].log = &log;
        }
    }
    void TearDown() override {
        dos_hook.console_line = nullptr;
        pf_devtab_reset();
        setup_test::TearDown();
    }
    void install(int i) {
        static const char* const dev[3] = {"AD_C_LIB", "GD_C_LIB", "DG_C_LIB"};
        pf_dev_register(dev[i], pf_recording(rec[i]));
    }
    // The calls in order as "AD 0", "AD 2", "GD 2 400", "CONSOLE <line>".
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& l : log) {
            if (l.driver == "CONSOLE")
                out.push_back("CONSOLE" + l.text);
            else if (l.driver == "GD" && l.in.fn == drv_fn::init)
                out.push_back("GD 2 " + std::to_string(l.in.w[0]));
            else if (l.in.fn <= 2)
                out.push_back(l.driver + " " + std::to_string(l.in.fn));
        }
        return out;
    }
};

TEST_F(SysOpen, EachFailingStepPrintsItsLineAfterClosingWhatWasOpened) {
    struct {
        const char* what;
        int missing;       // driver not installed (-1 none)
        int refuses_init;  // driver whose initialisation fails (-1 none)
        std::vector<std::string> calls;
    } cases[] = {
        {"no alpha driver", 0, -1, {"CONSOLE\n 'ad_open' : cannot open alpha-driver\n"}},
        // Without a graphics driver the digitizer is not even looked for. (The alpha open itself
        // makes an initialising call whose answer it does not examine.)
        {"no graphics driver",
         1,
         -1,
         {"AD 0", "AD 2", "AD 1", "CONSOLE\n 'gd_open' : cannot open grafic-driver\n"}},
        {"no digitizer",
         2,
         -1,
         {"AD 0", "AD 2", "GD 0", "GD 1", "AD 1",
          "CONSOLE\n 'dg_open' : cannot open digi-driver\n"}},
        {"alpha refuses",
         -1,
         0,
         {"AD 0", "AD 2", "GD 0", "DG 0", "AD 2", "DG 1", "GD 1", "AD 1",
          "CONSOLE\n 'ad_init' : cannot init alpha-driver\n"}},
        {"graphics refuses",
         -1,
         1,
         {"AD 0", "AD 2", "GD 0", "DG 0", "AD 2", "GD 2 400", "DG 1", "GD 1", "AD 1",
          "CONSOLE\n 'gd_init' : cannot init grafic-driver\n"}},
        {"digitizer refuses",
         -1,
         2,
         {"AD 0", "AD 2", "GD 0", "DG 0", "AD 2", "GD 2 400", "DG 2", "DG 1", "GD 1", "AD 1",
          "CONSOLE\n 'dg_init' : cannot init digi-driver\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int i = 0; i < 3; ++i)
            if (i != c.missing) install(i);
        if (c.refuses_init >= 0) gates[c.refuses_init].refuse_init = true;
        int status = -1;
        try {
            sys_open();
        } catch (const program_exit& e) {
            status = e.status;
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(ui_screen.text_mode, 0);
        TearDown();
    }
}

TEST_F(SysOpen, StartsTheDriversAndSetsTheToolsState) {
    for (int i = 0; i < 3; ++i) install(i);
    // The configuration file is read between opening and initialising: its DIGITIZER line
    // reaches the driver before the maxima are read.
    t->write("POMVEL.CNF", "DIGITIZER 6 4000\nDIGITIZER 7 0\n");
    sys_open();
    EXPECT_EQ(calls(), (std::vector<std::string>{"AD 0", "AD 2", "GD 0", "DG 0", "AD 2", "GD 2 400",
                                                 "DG 2"}));
    EXPECT_EQ(ui_screen.text_mode, 1);
    EXPECT_EQ(scr.sound, 1);
    EXPECT_EQ(scr.cursor_mode, 2);
    EXPECT_EQ(scr.x_max, 4000);
    EXPECT_EQ(scr.y_max, 1);  // a maximum of 0 never divides a position
    EXPECT_EQ(ui_hook.puts_at, sys_gt_puts_at);
    log.clear();
    sys_close();
    EXPECT_EQ(calls(), (std::vector<std::string>{"DG 1", "GD 1", "AD 1"}));
    log.clear();
    sys_exit_cleanup();
    EXPECT_EQ(calls(), (std::vector<std::string>{"DG 1", "GD 1", "AD 1"}));
}

TEST_F(SysOpen, OlderDriverModuleTakesAFoundAuxiliaryAsUpAndImagesFromTheCurrentDirectory) {
    for (int i = 0; i < 3; ++i) install(i);
    // An auxiliary digitizer that would refuse its function 0.
    pf_recorder da;
    da.name = "DA";
    da.inner = drv_entry{[](void*, drv_call&) { return int16_t(7); }, nullptr};
    da.log = &log;
    pf_dev_register("DA_C_LIB", pf_recording(da));
    setenv("CNF", "C:\\CAD\\POMVEL.CNF", 1);
    sys_open();
    EXPECT_EQ(drv.da_status, 1);
    int da_calls = 0;
    for (const auto& l : log) da_calls += l.driver == "DA";
    EXPECT_EQ(da_calls, 0);
    EXPECT_EQ(drv_build_path("GD_@.COM"), "GD_@.COM");
    // The converters' module asks the auxiliary and finds images beside the CNF file.
    drv.tools_module = 0;
    EXPECT_EQ(drv_build_path("GD_@.COM"), "C:\\CAD\\GD_@.COM");
    EXPECT_EQ(dg_open(), 0);
    EXPECT_EQ(drv.da_status, 7);
    unsetenv("CNF");
}

// The graphics routines, against a graphics driver that answers the text-line inquiries with
// 79 (top) and 39 (bottom) and logs every call.
struct SysGraphics : setup_test {
    std::vector<pf_rec_line> log;
    pf_recorder rec;
    struct answers {
        int16_t top = 79, bottom = 39;
        int16_t line = 1, col = 1;
    } a;
    static int16_t fake(void* self, drv_call& c) {
        auto* a = static_cast<answers*>(self);
        if (c.fn == drv_fn::open) c.out[0] = int16_t(0xA503);
        if (c.fn == gd_fn::get_param) return c.w[0] == 203 ? a->top : c.w[0] == 205 ? a->bottom : 0;
        if (c.fn == gd_fn::get_text_cursor) {
            c.out[0] = a->line;
            c.out[1] = a->col;
        }
        if (c.fn == gd_fn::set_text_cursor) {
            a->line = c.w[0];
            a->col = c.w[1];
        }
        return 0;
    }
    void SetUp() override {
        setup_test::SetUp();
        pf_devtab_reset();
        rec = {};
        rec.name = "GD";
        rec.inner = drv_entry{fake, &a};
        rec.log = &log;
        pf_dev_register("GD_C_LIB", pf_recording(rec));
        ASSERT_EQ(gd_open(), 0);
        log.clear();
    }
    void TearDown() override {
        pf_devtab_reset();
        setup_test::TearDown();
    }
    // The characters written with function 2Ah, and where the first one went.
    std::string written(int16_t* line = nullptr, int16_t* col = nullptr,
                        int16_t* colour = nullptr) const {
        std::string s;
        for (const auto& l : log)
            if (l.in.fn == gd_fn::text_char) {
                if (s.empty()) {
                    if (line) *line = l.in.w[0];
                    if (col) *col = l.in.w[1];
                    if (colour) *colour = l.in.w[2];
                }
                s += char(l.in.w[3]);
            }
        return s;
    }
};

TEST_F(SysGraphics, TextLinesNeverReachTheLastPosition) {
    struct {
        int16_t line, col;
        size_t length;
        size_t written;
    } cases[] = {
        {1, 1, 79, 79},                 // the inquiry's 79: a text of 79 is written whole
        {1, 1, 80, 79},                 // one of 80 loses its last character
        {1, 81, 5, 0},                  // a column past the line writes nothing
        {1, 80, 5, 0},                  // the last position itself is never written
        {1, 0, 5, 0},    {0, 1, 5, 0},  // there is no line 0
        {-1, 1, 50, 39},                // a bottom line has its own width
        {2, 70, 30, 10},
    };
    for (const auto& c : cases) {
        log.clear();
        std::string text(c.length, 'x');
        sys_gt_puts_at(c.line, c.col, 0x1234, text.c_str());
        int16_t line = 0, col = 0, colour = 0;
        EXPECT_EQ(written(&line, &col, &colour).size(), c.written)
            << c.line << "," << c.col << "," << c.length;
        if (c.written) {
            EXPECT_EQ(line, c.line);
            EXPECT_EQ(col, c.col);
            EXPECT_EQ(colour, 0x34);                   // the low byte of the colour word
            EXPECT_EQ(a.col, c.col + int(c.written));  // the text cursor stands behind the text
        }
    }
}

TEST_F(SysGraphics, ClearingABottomLineTakesTheTopWidthCutAtItsOwn) {
    a.line = 7;
    a.col = 9;
    sys_gt_clear_line(-1, 0x71);
    int16_t line = 0, col = 0, colour = 0;
    EXPECT_EQ(written(&line, &col, &colour), std::string(39, ' '));
    EXPECT_EQ(line, -1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(colour, 0x71);
    EXPECT_EQ(a.line, -1);
    EXPECT_EQ(a.col, 1);  // and the cursor at the line's start
    log.clear();
    a.top = 400;  // at most 254 blanks, one position short of the end
    a.bottom = 400;
    sys_gt_clear_line(1, 0x07);
    EXPECT_EQ(written().size(), 254u);
}

TEST_F(SysGraphics, CursorShapeFromTheCursorMode) {
    struct {
        int16_t mode, shape;
    } cases[] = {{-3, 4}, {1, 1}, {2, 0}, {0, 2}, {3, 2}};
    for (const auto& c : cases) {
        log.clear();
        scr.cursor_mode = c.mode;
        scr_cursor_at(100, 200);
        std::vector<std::pair<int, int>> got;
        for (const auto& l : log)
            if (l.in.fn == gd_fn::set_param && l.in.w[0] == 223)
                got.push_back({l.in.w[1], 0});
            else if (l.in.fn == gd_fn::cursor_at)
                got.push_back({l.in.w[0], l.in.w[1]});
        EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{c.shape, 0}, {100, 200}})) << c.mode;
    }
}

TEST_F(SysGraphics, TheScreenSwitchSetsTheTextWindowMode) {
    ui_screen.text_mode = 1;
    sys_text_screen_off(5);
    EXPECT_EQ(ui_screen.text_mode, 0);
    sys_text_screen_on();
    EXPECT_EQ(ui_screen.text_mode, 1);
    std::vector<std::string> got;
    for (const auto& l : log)
        if (l.in.fn == gd_fn::enter_graphics)
            got.push_back("show " + std::to_string(l.in.w[0]));
        else if (l.in.fn == gd_fn::leave_graphics)
            got.push_back("leave");
        else if (l.in.fn == gd_fn::set_param)
            got.push_back("22 := " + std::to_string(l.in.w[1]));
    EXPECT_EQ(got, (std::vector<std::string>{"show 5", "22 := 1", "leave", "22 := 3"}));
}

TEST_F(SysGraphics, RenameNeverReplacesAndAnswersOneOnFailure) {
    t->write("A.TXT", "a");
    t->write("B.TXT", "b");
    EXPECT_EQ(drive_rename("A.TXT", "B.TXT"), 1);
    EXPECT_EQ(drive_rename("NONE.TXT", "C.TXT"), 1);
    EXPECT_EQ(drive_rename("A.TXT", "C.TXT"), 0);
    EXPECT_EQ(t->read("C.TXT"), "a");
    EXPECT_EQ(t->read("B.TXT"), "b");
}

}  // namespace
