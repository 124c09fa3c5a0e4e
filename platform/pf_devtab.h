// The DOS tables where drivers are found: character devices, interrupt vectors, memory blocks, far entries.
//
// The programs look for their drivers the DOS way (open a device and read its control data,
// probe a software interrupt, load an image into a memory block). These tables are what that
// search sees on this platform. The in-process drivers are registered here at start
// (pf_register_drivers); tests register fake drivers, or none, after pf_devtab_reset().
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "platform/drv_call.h"

// ---- Far entries -------------------------------------------------------------------------
// A driver entry as the programs keep it: offset word, then segment word. Every entry that is
// registered gets a far address of its own (segment C000h upwards, offset 0010h; the absent
// entry is 0:0); mapping an unknown far address back gives the absent entry, which answers -1
// to every call.
drv_far pf_entry_far(drv_entry e);                 // registers e on first use
drv_entry pf_entry_from_far(drv_far f);            // the absent entry for unknown addresses
int16_t pf_absent_fn(void* self, drv_call& call);  // answers -1, changes nothing in the record
drv_entry pf_absent_entry();                       // the entry of pf_absent_fn (far address 0:0)
bool pf_entry_is_absent(drv_entry e);

// ---- Character devices -------------------------------------------------------------------
// Registers a device whose 4 bytes of control data are the far address of e (offset, segment).
// A name registered again replaces the earlier device.
void pf_dev_register(const char* name, drv_entry e);
// Registers a device that opens but refuses every control-data read (a test case).
void pf_dev_register_no_control(const char* name);
// DOS open (function 3Dh) of a name for reading and writing: a registered device first (names
// compared ignoring case), else an existing file of that name through the DOS file view, as DOS
// itself would. 0 and the handle, or the DOS error code.
int16_t pf_dev_open(const char* name, int16_t& handle);
// DOS IOCTL 4402h: receive up to n bytes of control data from a character device. 0 and the
// bytes; dos_err_bad_function (1) for a plain file or a device without control data,
// dos_err_bad_handle (6) for a handle that is not open.
int16_t pf_dev_ioctl_read(int16_t handle, uint8_t* buf, int n, int& got);
int16_t pf_dev_close(int16_t handle);  // 0, or dos_err_bad_handle
int pf_dev_open_count();               // handles still open (tests: nothing left behind)

// ---- Software interrupt vectors ----------------------------------------------------------
// Registers a resident driver at an interrupt: the vector points at e, and raising it answers
// the presence reply A5h:kind, entry offset, entry segment.
void pf_int_register(int vec, int kind, drv_entry e);
// Sets a vector to any address with a fixed three-word reply (tests: foreign handlers, vectors
// into the ROM at F000h or cleared to 0).
void pf_int_set(int vec, uint16_t seg, uint16_t off, uint16_t r0, uint16_t r1, uint16_t r2);
// DOS function 35h: the vector's segment and offset (0:0 when nothing is installed).
void pf_int_get_vector(int vec, uint16_t& seg, uint16_t& off);
// Raises the interrupt with one input word; the three reply words come back in out.
// A vector with nothing installed answers 0, 0, 0.
void pf_int_raise(int vec, uint16_t in, uint16_t out[3]);
int pf_int_raise_count(int vec);  // how often a vector was raised (tests)

// ---- DOS memory blocks -------------------------------------------------------------------
// DOS function 48h: a block of paragraphs (16 bytes each). 0 and the block's segment, or
// dos_err_no_memory (8) when the free paragraphs do not suffice or the block would run past
// segment FFFFh.
int16_t pf_mem_alloc(uint32_t paragraphs, uint16_t& seg);
int16_t pf_mem_free(uint16_t seg);          // DOS function 49h: 0, or 9 (bad block)
uint8_t* pf_mem_ptr(uint16_t seg);          // the block's bytes; null for an unknown segment
uint32_t pf_mem_size(uint16_t seg);         // the block's size in bytes
void pf_mem_set_free(uint32_t paragraphs);  // free paragraphs (default A000h; tests shrink it)
int pf_mem_block_count();                   // blocks in use (tests: nothing left behind)

// ---- Recording wrapper (tests) -----------------------------------------------------------
// A recorder sits in front of a driver entry and logs every call: the record as it went in,
// the text as a string, and the result word and out-words as they came back. Several
// recorders may share one log, so the order of calls across drivers shows.
struct pf_rec_line {
    std::string driver;  // the recorder's name ("AD", "GD", ...)
    drv_call in;         // the record as the driver got it (text pointer not kept)
    std::string text;    // the text argument, empty when none
    int16_t result = 0;
    int16_t out[3] = {};
    void* out_ptr = nullptr;
};
struct pf_recorder {
    std::string name;
    drv_entry inner;                          // the driver called; no driver: answers `result`
    int16_t result = 0;                       // answer when inner has no function
    std::vector<pf_rec_line>* log = nullptr;  // shared log; the recorder's own when null
    std::vector<pf_rec_line> own;
};
drv_entry pf_recording(pf_recorder& r);  // an entry that logs through r, then calls inner

// ---- State -------------------------------------------------------------------------------
struct pf_dev_entry {
    std::string name;  // upper case
    bool has_control = true;
    drv_far control;  // the 4 bytes of control data
};
struct pf_handle_entry {
    int16_t handle = 0;
    int device = -1;       // index into devices, or -1 for a plain file
    FILE* file = nullptr;  // plain file opened by name
};
struct pf_vec_entry {
    uint16_t seg = 0, off = 0;
    uint16_t reply[3] = {};
    int raised = 0;
};
struct pf_mem_block {
    uint16_t seg = 0;
    std::vector<uint8_t> bytes;
};
struct pf_devtab_state {
    std::vector<drv_entry> entries;  // entry i has far address C000h+i:0010h
    std::vector<pf_dev_entry> devices;
    std::vector<pf_handle_entry> handles;
    pf_vec_entry vectors[256];
    std::vector<pf_mem_block> blocks;
    uint32_t mem_free = 0xA000;      // free paragraphs
    uint16_t mem_next_seg = 0x1000;  // next block segment handed out
};
extern pf_devtab_state pf_devtab;
// Empties every table (closing handles left open); then register what the test needs.
void pf_devtab_reset();
