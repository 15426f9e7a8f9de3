// The records a trace run works on: the run context that the trace program
// embeds and the engine fills, one tracepoint slot, the worker's parameter
// block and one router connection. The engine's functions all take the
// context; the program never reads its fields.
#pragma once

#include "platform/afx/afxtypes.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <netinet/in.h>
#include <regex.h>

// Status values of every engine step: an odd value means success.
enum : std::uint32_t
{
    OXET_OK = 1,
    OXET_SEND_RECEIVE_FAILED = 2,
    OXET_CONNECT_FAILED = 4,
    OXET_BAD_ARGUMENT = 6,
    OXET_END_OF_INPUT = 8,
    OXET_FILE_NOT_OPENED = 10,
    OXET_INVALID_MESSAGE = 12,
};

// Mode and option bits of oxet_context_t::flags.
enum : std::uint32_t
{
    OXET_FLAG_DEBUG = 0x1,
    OXET_FLAG_DISPLAY = 0x2,
    OXET_FLAG_LIST = 0x4,
    OXET_FLAG_TEXT_DUMP = 0x8,
    OXET_FLAG_DECODE = 0x10,
    OXET_FLAG_ANALYSIS = 0x20,
    OXET_FLAG_TRANSLATE = 0x40,
    OXET_FLAG_PAGE_PROMPT = 0x200,
    OXET_FLAG_VERBOSE = 0x400,
    OXET_FLAG_BACKWARDS = 0x800,
    OXET_FLAG_PIPE = 0x1000,
    OXET_FLAG_HEADERS = 0x2000,
    OXET_FLAG_NARROW = 0x4000,
    OXET_FLAG_NO_DUMP = 0x8000,
    OXET_FLAG_SEARCH_MARKS = 0x10000,
    OXET_FLAG_COLOUR = 0x20000,
    OXET_FLAG_RELATIVE_TIME = 0x40000,
    OXET_FLAG_QUIET = 0x80000,
};

// Display flags handed to the decoders (oxet_context_t::display_flags).
enum : std::uint32_t
{
    OXET_DISPLAY_NARROW_HEX = 0x1,
    OXET_DISPLAY_TEXT_DUMP = 0x2,
    OXET_DISPLAY_TRANSLATE = 0x4,
    OXET_DISPLAY_NO_DUMP = 0x8,
    OXET_DISPLAY_RAW = 0x10,
    OXET_DISPLAY_EXTRA_TYPE = 0x20,
};

// Transports of oxet_context_t::transport.
enum
{
    OXET_TRANSPORT_NONE = 0,
    OXET_TRANSPORT_TCP = 1,
    OXET_TRANSPORT_CORVANE = 2,
};

constexpr int OXET_MAX_TRACEPOINTS = 4;
constexpr int OXET_EVENTS_PER_TABLE = 32;
constexpr int OXET_ITEM_CAPACITY = 168;
constexpr int OXET_RECORD_HEADER = 68;

struct decode_table_t; // a protocol decoder's root table
struct oxet_alloc_header_t;
struct oxet_lost_node_t;
struct oxet_stream_t;
struct names_section_t;
struct decode_names_t;

// One event of a tracepoint: whether it is shown, its name, and up to four
// { Context-word mask, decode table } choices.
struct oxet_event_choice_t
{
    std::uint32_t mask;
    const decode_table_t* table;
};

struct oxet_event_t
{
    int shown;
    oxet_event_choice_t choices[4];
    char name[16];
};

// One traced tracepoint.
struct oxet_tracepoint_t
{
    std::uint32_t id;          // item 17 of TRACE_ON
    std::uint32_t selector[2]; // item 18 of TRACE_ON; events asked for
    std::uint32_t spare[2];
    std::uint16_t level_low; // protocol-level range shown (-p)
    std::uint16_t level_high;
    char* name;           // as named on the command line, later the canonical name
    char* source_filters; // -f element for this tracepoint, or NULL
    char class_name[33];
    int item_capacity;
    std::uint8_t* item_list; // item 25 of TRACE_ON (tracked)
    oxet_event_t events[2][OXET_EVENTS_PER_TABLE];
    int events_loaded;
    const decode_table_t* current_table;
    oxet_lost_node_t* lost_list;
};

// All state of one run. Zeroed by COxetInterface::StartOxet.
struct oxet_context_t
{
    int argc;
    char** argv;
    oxet_tracepoint_t tracepoint[OXET_MAX_TRACEPOINTS];
    int tracepoint_count;
    const char* user;
    const char* password;
    const char* node;
    const char* data_file;
    const char* input_file;
    const char* output_name;
    const char* search_expression;
    const char* exclude_expression;
    char* node_string;
    const char* packet_type_name;
    char* router_type_name;
    int transport;
    int router_type;
    std::uint32_t connection_id;
    std::FILE* data_out;
    oxet_stream_t* analysis_in;
    std::FILE* output;
    int output_crlf; // the -o file is a text file: line ends written as CR LF
    oxet_stream_t* pipe_in;
    regex_t* search_regexp;
    regex_t* exclude_regexp;
    int display_used;
    int display_column;
    char* display_buffer;
    std::uint8_t* receive_buffer;
    int receive_size;
    names_section_t* names_sections;
    decode_names_t* decode_names; // the decoders' name tables from the names file (tracked), or NULL
    std::uint32_t display_flags;
    std::uint32_t flags;
    int width;
    int activated_count;
    std::uint32_t trace_id;
    int capture_size;
    int buffer_size;
    int max_buffers;
    std::uint32_t item15_value;
    std::uint32_t previous_stamp[2];
    int page_count;
    int page_length;
    oxet_alloc_header_t* alloc_list;
    char separator;
    std::uint8_t brief_codes[6];
    char brief_template[52];
    int filter_count;   // elements of -f
    int protocol_count; // elements of -p
    std::uint8_t* pipe_record;
    int pipe_offset;
    std::uint32_t pipe_counter;
    int pipe_position; // next character of a text parameter
    int pipe_at_end;   // the last character read was the end of the input
    const decode_table_t* pipe_type;
    const decode_table_t* extra_type;
    std::time_t start_time;
    std::time_t end_time;
    std::uint32_t first_stamp[2];
    std::uint32_t last_stamp[2];
    std::uint32_t packets_received;
    std::uint32_t packets_lost;
    std::uint32_t packets_displayed;
    std::uint32_t bytes_received;
    std::uint32_t bytes_displayed;
};

// The worker thread's one argument.
struct _EngineParamBlk
{
    int argc;
    char** argv;
    oxet_context_t* context;
};

// One TCP connection to a router's trace facility.
struct _connect_t
{
    _connect_t* next;
    std::uint32_t id;
    sockaddr_in address;
    int socket; // -1 when none
};
