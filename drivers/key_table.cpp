// The key table and the translation of keys into command codes.
#include "drivers/drv.h"
#include "drivers/keys.h"
#include "platform/key_codes.h"

namespace {

constexpr uint8_t key_ext = 255;     // key byte of the extended keys
constexpr uint8_t key_prefix = 255;  // second byte of a prefix key

// The one key table of every screen; its order matters (prefix sub-entries follow their
// prefix; the extended keys stand together at the end).
constexpr key_entry key_table[key_table_size] =
    {
        {32, 254, 0, 1},  // plain characters
        {1, 0, 0, 8},           {3, 0, 0, 14},
        {4, 0, 0, 4},           {5, 0, 0, 5},
        {6, 0, 0, 7},           {7, 0, 0, 30},
        {8, 0, 0, 31},          {9, 0, 0, 200},
        {10, 0, 0, 90},         {11, key_prefix, 1, 0},  // Ctrl-K
        {11, 2, 0, 50},         {11, 3, 0, 52},
        {11, 8, 0, 54},         {11, 11, 0, 51},
        {11, 16, 0, 73},        {11, 17, 0, 71},
        {11, 18, 0, 55},        {11, 19, 0, 70},
        {11, 22, 0, 53},        {11, 23, 0, 56},
        {11, 24, 0, 72},        {11, 25, 0, 37},
        {12, 0, 0, 82},         {13, 0, 0, 2},
        {16, key_prefix, 1, 1},  // Ctrl-P: the next key as a plain character
        {17, key_prefix, 1, 0},  // Ctrl-Q
        {17, 1, 0, 81},         {17, 2, 0, 17},
        {17, 3, 0, 16},         {17, 4, 0, 10},
        {17, 5, 0, 11},         {17, 6, 0, 80},
        {17, 8, 0, 36},         {17, 11, 0, 18},
        {17, 18, 0, 15},        {17, 19, 0, 9},
        {17, 24, 0, 12},        {17, 25, 0, 35},
        {18, 0, 0, 13},         {19, 0, 0, 3},
        {20, 0, 0, 32},         {21, 0, 0, 39},
        {22, 0, 0, 91},         {23, 0, 0, 19},
        {24, 0, 0, 6},          {25, 0, 0, 34},
        {26, 0, 0, 20},         {27, 0, 0, 100},
        {key_ext, 71, 0, 9},    {key_ext, 72, 0, 5},
        {key_ext, 73, 0, 13},   {key_ext, 75, 0, 3},
        {key_ext, 77, 0, 4},    {key_ext, 79, 0, 10},
        {key_ext, 80, 0, 6},    {key_ext, 81, 0, 14},
        {key_ext, 82, 0, 91},   {key_ext, 83, 0, 30},
        {key_ext, 115, 0, 8},   {key_ext, 116, 0, 7},
        {key_ext, 117, 0, 12},  {key_ext, 118, 0, 16},
        {key_ext, 119, 0, 11},  {key_ext, 132, 0, 15},
        {key_ext, 84, 0, 90},   {key_ext, 59, 0, 241},
        {key_ext, 60, 0, 242},  {key_ext, 61, 0, 243},
        {key_ext, 62, 0, 244},  {key_ext, 63, 0, 245},
        {key_ext, 64, 0, 246},  {key_ext, 65, 0, 247},
        {key_ext, 66, 0, 248},  {key_ext, 67, 0, 249},
        {key_ext, 68, 0, 250},  {0, 0, 0, 0},  // end of table
};

// A letter of either case as its control code (a and A give 1); any other key is unchanged.
// Only letters fold: a folded punctuation mark or extended key would turn into some other
// control key or code that nobody typed.
int16_t key_fold_letter(int16_t k) {
    if (k >= 'a' && k <= 'z') return int16_t(k - 96);
    if (k >= 'A' && k <= 'Z') return int16_t(k - 64);
    return k;
}

}  // namespace

const key_entry* key_table_entries() { return key_table; }

int16_t key_command(int16_t* key) {
    int16_t k = dg_get_key();
    *key = k;
    const key_entry& chars = key_table[0];
    if (k >= chars.key && k <= chars.second) return cmd::character;
    int want;
    int scan = -1;
    if (k >= key::extended) {
        want = key_ext;
        scan = k - key::extended;
    } else if (k > 0 && k < key_ext) {
        want = k;
    } else {
        return cmd::none;  // 0, negative, ASCII 255 and 256 to 999 name no entry
    }
    int i = 1;
    while (key_table[i].key != 0 && key_table[i].key != want) ++i;
    const key_entry* e = &key_table[i];
    if (e->key == 0) return cmd::none;
    if (want == key_ext) {
        for (; e->key == key_ext; ++e)
            if (e->second == scan) return e->command;
        return cmd::none;
    }
    if (e->second == 0) return e->command;
    if (e->second != key_prefix) return cmd::none;
    int16_t second = dg_get_key();
    if (e->fold == 1) second = key_fold_letter(second);
    *key = second;
    if (e->command != 0) {
        // Ctrl-P: the caller takes the stored key as a plain character, which an extended
        // key (or any code past the byte range) cannot be.
        return second > 0 && second < 256 ? int16_t(e->command) : cmd::none;
    }
    for (const key_entry* s = e + 1; s->key == e->key; ++s)
        if (s->second == second) return s->command;
    return cmd::none;
}
