// The terminal presenter: the cell buffer shown through ncursesw, keys and mouse read back.
#define NCURSES_WIDECHAR 1
#include "platform/pf_term.h"
#include <ncursesw/curses.h>
#include <poll.h>
#include <unistd.h>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include "platform/pf_alpha.h"
#include "platform/pf_cp437.h"
#include "platform/pf_dig.h"
#include "platform/pf_graphics.h"
#include "platform/key_codes.h"

namespace {

struct pf_term_state {
    SCREEN* scr = nullptr;
    bool open = false;
    bool all_dirty = true;
    bool suspended = false;
    bool colour = false;
    bool sixteen = false;        // the terminal has colours 8-15
    short pair_of[16][16] = {};  // colour pair per (foreground, background); 0 = none yet
    short next_pair = 1;
    pf_named_key named[8];
    size_t n_named = 0;
    int16_t held = 0;               // mouse buttons down
    // The presses and releases of a click that the terminal library reported as one event,
    // still to be handed out one by one.
    pf_input_event pending[6];
    int n_pending = 0, next_pending = 0;
    int errors = 0;                 // reads that failed in a row without a timeout
    bool showing_notice = false;    // what the terminal shows: the notice that it is too small
    bool showing_graphics = false;  // what the terminal shows: the graphics screen
    uint32_t graphics_drawn = 0;    // the graphics changes when it was last drawn
};
pf_term_state pft;

// CGA colour numbers (blue = 1, red = 4) in the terminal's order (red = 1, blue = 4).
constexpr short cga_to_curses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Mouse reporting of every motion, not only while a button is held.
constexpr const char* mouse_all_on = "\033[?1003h";
constexpr const char* mouse_all_off = "\033[?1003l";

short pair_for(int fg, int bg) {
    short& p = pft.pair_of[fg][bg];
    if (p == 0 && pft.next_pair < COLOR_PAIRS) {
        p = pft.next_pair++;
        short f = cga_to_curses[fg & 7], b = cga_to_curses[bg & 7];
        if (fg >= 8 && pft.sixteen) f = short(f + 8);
        if (bg >= 8 && pft.sixteen) b = short(b + 8);
        init_pair(p, f, b);
    }
    return p;
}

// Sequences that terminals send for Home and End other than the one their entry names (a
// terminal run inside another often passes the outer one's keys on); bound only where the
// entry leaves them unbound.
struct extra_sequence {
    const char* seq;
    int curses;
};
constexpr extra_sequence extra_sequences[] = {
    {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033OH", KEY_HOME}, {"\033[H", KEY_HOME},
    {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033OF", KEY_END},  {"\033[F", KEY_END},
};
// Key codes handed to fallback sequences: above every code the library gives out itself.
constexpr int fallback_code_base = KEY_MAX + 0x200;

// Shift-F1 to Shift-F10 in xterm's form, which terminals run inside another (tmux, screen)
// pass on even when their own entry names no shifted function keys; bound, where the entry
// leaves them unbound, to the 13th to 22nd function keys that the key table knows.
constexpr const char* shifted_function_keys[10] = {
    "\033[1;2P",  "\033[1;2Q",  "\033[1;2R",  "\033[1;2S",  "\033[15;2~",
    "\033[17;2~", "\033[18;2~", "\033[19;2~", "\033[20;2~", "\033[21;2~",
};

// How long the rest of an escape sequence may take to arrive, in milliseconds.
constexpr int sequence_wait_ms = 25;
// A control sequence longer than this is no key; what follows is read as keys again.
constexpr int sequence_max = 32;

void resolve_named_keys() {
    pft.n_named = 0;
    for (size_t i = 0; i < pf_terminfo_key_count && pft.n_named < std::size(pft.named); ++i) {
        const pf_terminfo_key& k = pf_terminfo_keys[i];
        int code = 0;
        char* s = tigetstr(const_cast<char*>(k.name));
        if (s && s != reinterpret_cast<char*>(-1)) code = key_defined(s);
        if (code <= 0) {
            code = key_defined(k.fallback);
            if (code == 0 && define_key(k.fallback, fallback_code_base + int(i)) == OK)
                code = fallback_code_base + int(i);
        }
        if (code > 0) pft.named[pft.n_named++] = {code, k.code};
    }
    for (const extra_sequence& e : extra_sequences)
        if (key_defined(e.seq) == 0) define_key(e.seq, e.curses);
    for (int i = 0; i < 10; ++i)
        if (key_defined(shifted_function_keys[i]) == 0)
            define_key(shifted_function_keys[i], KEY_F(13 + i));
}

// After an Esc that the library could not match to a key: when more of a sequence follows at
// once, the whole sequence is read and dropped, so that a key the table does not know never
// arrives as Esc followed by its bytes (an Esc cancels a mask). True when it was dropped;
// false for an Esc of its own, which is then delivered. A key the library does know right
// after the Esc (Esc pressed just before it) is put back and arrives after the Esc.
bool swallow_sequence() {
    timeout(0);
    wint_t c = 0;
    int r = get_wch(&c);
    if (r == ERR) return false;
    if (r == KEY_CODE_YES) {
        ungetch(int(c));
        return false;
    }
    if (c == key::esc) {  // Esc twice: the first is a key of its own, the second is looked at again
        unget_wch(c);
        return false;
    }
    if (c == '[') {
        // A control sequence: parameter and intermediate bytes, then one final byte.
        timeout(sequence_wait_ms);
        for (int n = 0; n < sequence_max; ++n) {
            if (get_wch(&c) == ERR) return true;
            if (c >= 0x40 && c <= 0x7E) return true;
            if (c < 0x20 || c > 0x3F) {  // no part of a sequence: read as a key again
                unget_wch(c);
                return true;
            }
        }
        return true;
    }
    if (c == 'O') {  // a single shift: one more byte names the key
        timeout(sequence_wait_ms);
        (void)get_wch(&c);
        return true;
    }
    // Esc and one character: the Alt form of a key, which means nothing to the programs.
    return true;
}

// One terminal cell (1-based) in a foreground and background of the 16 colours.
void put_cell(int r, int c, char32_t u, int fg, int bg) {
    wchar_t wc[2] = {wchar_t(u), 0};
    attr_t a = A_NORMAL;
    short pair = 0;
    if (pft.colour) {
        // Without colours 8-15 a bright foreground is shown bold, a bright background dark.
        if (fg >= 8 && !pft.sixteen) a |= A_BOLD;
        pair = pft.sixteen ? pair_for(fg, bg) : pair_for(fg & 7, bg & 7);
    } else {
        if (bg != 0 && fg != bg) a |= A_REVERSE;
        if (fg >= 8) a |= A_BOLD;
    }
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvadd_wch(r - 1, c - 1, &cc);
}

void draw_cell(int r, int c) {
    pf_cell v = pf_alpha_cell(r, c);
    // The attribute's top bit (blinking) is not shown.
    put_cell(r, c, pf_cp437_to_unicode(v.ch), v.attr & 15, (v.attr >> 4) & 7);
}

// The graphics screen: its text lines on the top and bottom rows, the raster between them,
// each cell in the colour that a press on it hits, with the finer detail around that point
// (lines, frames) as a shade over it.
void draw_graphics() {
    for (int c = 1; c <= pf_cols; ++c) {
        for (int r = 2; r < pf_rows; ++r) {
            // A full block rather than a coloured blank, so that a terminal without colours
            // still shows where something is drawn.
            pf_gfx_view_cell v = pf_gfx_view(r, c, pf_dig.xmax, pf_dig.ymax);
            char32_t glyph = v.detail != v.solid ? U'\u2591' : v.solid != 0 ? U'\u2588' : U' ';
            put_cell(r, c, glyph, v.detail, v.solid);
        }
        const pf_gfx_text_cell& t = pf_gfx.top[0][c - 1];
        const pf_gfx_text_cell& b = pf_gfx.bottom[0][c - 1];
        put_cell(1, c, pf_cp437_to_unicode(t.ch), t.colour & 15, t.colour >> 4);
        put_cell(pf_rows, c, pf_cp437_to_unicode(b.ch), b.colour & 15, b.colour >> 4);
    }
}

// The screen is 80 x 25 cells; a smaller terminal would cut off its last rows or columns (the
// confirmation line lives on row 25), so such a terminal shows a notice instead until it grows.
bool too_small() { return LINES < pf_rows || COLS < pf_cols; }

void draw_size_notice() {
    erase();
    char size[64];
    std::snprintf(size, sizeof size, "This terminal has %d x %d characters.", COLS, LINES);
    const char* lines[] = {"The screen needs at least 80 x 25 characters.", size,
                           "Please make the terminal larger."};
    int top = LINES > 3 ? (LINES - 3) / 2 : 0;
    for (int i = 0; i < 3 && top + i < LINES; ++i) {
        int len = int(std::strlen(lines[i]));
        int col = COLS > len ? (COLS - len) / 2 : 0;
        mvaddnstr(top + i, col, lines[i], COLS);
    }
    curs_set(0);
    refresh();
}

}  // namespace

bool pf_term_open() {
    if (pft.open) return true;
    pft = {};
    // Wide characters need the environment's character type; an unset one (C, POSIX) would
    // leave only ASCII, so UTF-8 is taken then. The numeric locale is never touched.
    const char* ct = std::setlocale(LC_CTYPE, "");
    if (!ct || std::strcmp(ct, "C") == 0 || std::strcmp(ct, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    pft.scr = newterm(nullptr, stdout, stdin);
    if (!pft.scr) return false;
    set_term(pft.scr);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    meta(stdscr, TRUE);
    if (has_colors()) {
        start_color();
        pft.colour = true;
        pft.sixteen = COLORS >= 16;
    }
    mouseinterval(0);  // presses and releases as they come, no click detection
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    std::fputs(mouse_all_on, stdout);
    std::fflush(stdout);
    resolve_named_keys();
    pft.open = true;
    pft.all_dirty = true;
    return true;
}

void pf_term_suspend() {
    if (!pft.open || pft.suspended) return;
    pft.suspended = true;
    curs_set(1);
    endwin();
    std::fputs(mouse_all_off, stdout);
    std::fflush(stdout);
}

void pf_term_close() {
    if (!pft.open) return;
    pft.open = false;
    curs_set(1);
    if (!pft.suspended) endwin();
    std::fputs(mouse_all_off, stdout);
    std::fflush(stdout);
    delscreen(pft.scr);
    pft.scr = nullptr;
}

void pf_term_emergency_close() {
    if (!pft.open) return;
    pft.open = false;
    endwin();
    (void)!write(STDOUT_FILENO, mouse_all_off, std::strlen(mouse_all_off));
}

bool pf_term_is_open() { return pft.open; }

void pf_term_show() {
    if (!pft.open) return;
    if (pft.suspended) {
        // Back from a failed program change: the terminal is taken again, all of it redrawn.
        pft.suspended = false;
        std::fputs(mouse_all_on, stdout);
        std::fflush(stdout);
        pft.all_dirty = true;
    }
    if (too_small()) {
        draw_size_notice();
        pft.showing_notice = true;
        return;
    }
    if (pft.showing_notice) {  // grown again: the whole screen comes back
        pft.showing_notice = false;
        clear();
        pft.all_dirty = true;
    }
    if (pf_gfx.shown != pft.showing_graphics) {
        pft.showing_graphics = pf_gfx.shown;
        pft.all_dirty = true;
    }
    if (pft.showing_graphics) {
        if (pft.all_dirty || pf_gfx.changes != pft.graphics_drawn) draw_graphics();
        pft.graphics_drawn = pf_gfx.changes;
        pft.all_dirty = false;
        curs_set(0);
        refresh();
        return;
    }
    for (int r = 1; r <= pf_rows; ++r) {
        if (!pft.all_dirty && !pf_alpha.dirty[r - 1]) continue;
        for (int c = 1; c <= pf_cols; ++c) draw_cell(r, c);
        pf_alpha.dirty[r - 1] = false;
    }
    pft.all_dirty = false;
    int shape = pf_alpha.cursor_shape;
    curs_set(shape >= 0 && shape <= 2 ? shape : 1);
    move(pf_alpha.cursor_row - 1, pf_alpha.cursor_col - 1);
    refresh();
}

namespace {

// A press and its release that arrive in one read come from the terminal library as one
// click (twice or three times over for quick repeats), even with its click detection off: the
// position comes first, then each press and release as the button's own events, so that a
// quick tap is still a press.
struct click_bits {
    mmask_t once, twice, thrice;
    int16_t button;
};
constexpr click_bits click_buttons[] = {
    {BUTTON1_CLICKED, BUTTON1_DOUBLE_CLICKED, BUTTON1_TRIPLE_CLICKED, pf_button_enter},
    {BUTTON3_CLICKED, BUTTON3_DOUBLE_CLICKED, BUTTON3_TRIPLE_CLICKED, pf_button_cancel},
    {BUTTON2_CLICKED, BUTTON2_DOUBLE_CLICKED, BUTTON2_TRIPLE_CLICKED, pf_button_middle},
};

void queue_clicks(mmask_t b, const pf_input_event& at) {
    pft.n_pending = pft.next_pending = 0;
    for (const click_bits& c : click_buttons) {
        const int n = (b & c.once) ? 1 : (b & c.twice) ? 2 : (b & c.thrice) ? 3 : 0;
        for (int i = 0; i < n && pft.n_pending + 2 <= int(std::size(pft.pending)); ++i) {
            pf_input_event e = at;
            e.held = int16_t(pft.held | c.button);
            pft.pending[pft.n_pending++] = e;
            e.held = int16_t(pft.held & ~c.button);
            pft.pending[pft.n_pending++] = e;
        }
    }
}

}  // namespace

bool pf_term_read(int timeout_ms, pf_input_event& ev) {
    if (!pft.open) return false;
    if (pft.next_pending < pft.n_pending) {
        ev = pft.pending[pft.next_pending++];
        return true;
    }
    for (;;) {
        timeout(timeout_ms);
        wint_t ch = 0;
        int r = get_wch(&ch);
        if (r == ERR) {
            // A blocking read that fails, or a read that finds nothing on a descriptor that
            // says it is ready or hung up: the input is gone.
            pollfd p{STDIN_FILENO, POLLIN, 0};
            bool gone = timeout_ms < 0 || (::poll(&p, 1, 0) > 0 &&
                                           (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)));
            if (gone) ++pft.errors;
            return false;
        }
        pft.errors = 0;
        if (r == KEY_CODE_YES && ch == KEY_RESIZE) {
            // A resize is shown at once and otherwise means nothing to the programs.
            pft.all_dirty = true;
            clear();
            pf_term_show();
            continue;
        }
        if (r == KEY_CODE_YES && ch == KEY_MOUSE) {
            MEVENT m;
            if (getmouse(&m) != OK) continue;
            mmask_t b = m.bstate;
            if (b & BUTTON1_PRESSED) pft.held |= pf_button_enter;
            if (b & BUTTON1_RELEASED) pft.held &= ~pf_button_enter;
            if (b & BUTTON3_PRESSED) pft.held |= pf_button_cancel;
            if (b & BUTTON3_RELEASED) pft.held &= ~pf_button_cancel;
            if (b & BUTTON2_PRESSED) pft.held |= pf_button_middle;
            if (b & BUTTON2_RELEASED) pft.held &= ~pf_button_middle;
            ev = {pf_input_event::pointer, 0, m.y + 1, m.x + 1, pft.held};
            queue_clicks(b, ev);
            return true;
        }
        int16_t code = pf_key_from_terminal(int(ch), r == KEY_CODE_YES, pft.named, pft.n_named);
        if (r == OK && ch == key::esc && swallow_sequence()) code = 0;
        if (code == 0) {
            if (timeout_ms == 0) return false;
            continue;
        }
        ev = {pf_input_event::key, code, 0, 0, 0};
        return true;
    }
}

void pf_term_flush_input() {
    if (pft.open) flushinp();
}

void pf_term_bell() {
    if (pft.open) beep();
}

// A terminal already given back can deliver nothing more: waiting on it would never end.
bool pf_term_input_lost() { return !pft.open || pft.errors >= 3; }
