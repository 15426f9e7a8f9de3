// The engine's modules of plain functions, shared inside the library (and
// with its tests). Every function takes the run's context; status results
// follow the odd-is-success convention of oxet_context.h.
#pragma once

#include "oxet/engine/oxet_context.h"

#include <cstdarg>
#include <cstdint>
#include <string>

class COxetDisplay;
struct decode_names_t;

// ---- Worker, flags and display hand-off ------------------------------------

void oxet_display_string(const char* text);
int oxet_is_terminate_requested();
void oxet_end_thread();
void oxet_set_underway(int value);
void oxet_set_display_required(int value);
void oxet_set_pending_connection(_connect_t* connection);
_connect_t* oxet_get_pending_connection();
// Receiver of the hand-off (set by StartOxet; tests and scratch runs set it directly).
void oxet_set_display(COxetDisplay* display);

// A stop poll point: a forced stop ends the worker at once; a requested stop
// ends it with statistics and clean-up (oxet_end_thread).
void oxet_check_stop();
// True on a thread that is running a trace (the worker, or a guarded direct run).
bool oxet_in_run();
// A run whose stop has been forced. Blocking waits return early when it is set.
bool oxet_stop_forced();
void oxet_force_stop(bool forced);
// File descriptor that becomes readable when a forced stop wakes the worker.
int oxet_wake_fd();
void oxet_wake_clear();

// Waits until fd is ready for events (POLLIN or POLLOUT), waking for a forced
// stop. Returns 1 ready, 0 on a forced stop, -1 on a poll error (errno set).
int oxet_wait_fd(int fd, short events);

// Runs oxet_main on the calling thread as the worker does: a stop that ends
// the run comes back here. Returns the run's status.
std::uint32_t oxet_run(int argc, char** argv, oxet_context_t* context);

// Status of the last run that ended by itself.
std::uint32_t oxet_last_status();

// ---- Run and options -------------------------------------------------------

std::uint32_t oxet_main(int argc, char** argv, oxet_context_t* context);
std::uint32_t oxet_parse_options(oxet_context_t* context);
// The run's getopt option string (a command-line program checks its arguments
// with it before a run starts).
AFX_EXT_API const char* oxet_option_string();
void oxet_show_settings(oxet_context_t* context);
void oxet_set_router_type(oxet_context_t* context, int router_type);
void oxet_statistics(oxet_context_t* context);
int oxet_elapsed_ms(oxet_context_t* context, std::uint32_t* milliseconds);
oxet_context_t* oxet_new_context(oxet_context_t* context);
int oxet_split(char* text, char separator, int maximum, char** parts);

void* oxet_alloc(oxet_context_t* context, std::size_t size);
void* oxet_realloc(oxet_context_t* context, void* block, std::size_t size);
void oxet_free(oxet_context_t* context, void* block);
void oxet_free_all(oxet_context_t* context);
char* oxet_strdup(oxet_context_t* context, const char* text, std::size_t maximum);

void oxet_exit(oxet_context_t* context, const char* message);
void oxet_error(const char* message);
// The error line of a file that could not be opened or read: the message, then
// the file's name and the system's reason (errno at the call).
void oxet_exit_file(oxet_context_t* context, const char* message, const char* path);
void oxet_error_file(const char* message, const char* path);
void oxet_error_text(const char* message, const char* text);
void oxet_error_int(const char* message, int number);
void oxet_error_hex(const char* message, std::uint32_t number);
void oxet_regerror(const char* message);

// Formatted text to standard output (not seen in a window program).
void oxet_stdout(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether oxet_stdout's text of a run also goes to the display.
void oxet_set_stdout_to_display(bool toDisplay);

// ---- Text output, clean-up, strings ---------------------------------------

int oxet_printf(oxet_context_t* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
int oxet_vprintf(oxet_context_t* context, const char* format, va_list args);
void oxet_cleanup(oxet_context_t* context);
int oxet_strnicmp(const char* a, const char* b, int n);
int oxet_stricmp(const char* a, const char* b);
void oxet_strupr(char* text);
std::string oxet_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string oxet_vformat(const char* format, va_list args);

// ---- Trace facility protocol ----------------------------------------------

std::uint16_t get_u16le(const std::uint8_t* p);
std::uint32_t get_u32le(const std::uint8_t* p);
void put_u16le(std::uint8_t* p, std::uint16_t value);
void put_u32le(std::uint8_t* p, std::uint32_t value);

constexpr int OXET_ITEM_BUFFER = 260;
constexpr int OXET_ITEM_KEPT = 252;
constexpr int OXET_START_COLLECTION = 48;

// The facility name sent in item 9 of START_TRACE (setting OXET_FACILITY).
std::string oxet_facility_name();

int oxet_put_item(int tag, int length, const void* value, std::uint8_t* buffer, int offset);
std::uint32_t oxet_start_trace(oxet_context_t* context);
std::uint32_t oxet_start_response(oxet_context_t* context);
std::uint32_t oxet_trace_on(oxet_context_t* context, int slot);
std::uint32_t oxet_trace_on_response(oxet_context_t* context);
std::uint32_t oxet_receive_loop(oxet_context_t* context);
std::uint32_t oxet_read_item(oxet_context_t* context, std::uint8_t* buffer);
std::uint32_t oxet_item_value(const std::uint8_t* item);
void oxet_report_message(oxet_context_t* context, std::uint32_t type);
std::uint32_t oxet_skip(oxet_context_t* context, std::uint32_t count);

// ---- Transport and sockets ------------------------------------------------

constexpr int OXET_DEFAULT_PORT = 4998;
// The facility's port (setting OXET_PORT, default 4998).
int oxet_facility_port();

int oxet_winsock_init();
std::uint32_t soc_connect(const char* node, const char* user, const char* password, int* error_code);
int soc_send(std::uint32_t number, const void* buffer, int length, int* count);
int soc_recv(std::uint32_t number, void* buffer, int length, int* count);
int soc_close(std::uint32_t number);
int soc_peer_name(const std::uint8_t* address, char* name);
_connect_t* soc_find(std::uint32_t number);
void soc_error(const char* step);
// Shuts every socket of the engine down (pending and listed) so that a
// blocked call returns; used by the forced stop.
void soc_shutdown_all();
// Sockets error code of the calling thread, as the Windows Sockets numbers.
int soc_last_error();
void soc_set_last_error(int code);
int soc_error_from_errno(int error);
const char* soc_error_name(int code);
// The reason of a sockets error code in the system's words ("Connection refused").
std::string soc_error_reason(int code);
// How connection errors are worded: the trace program's form (off: a bare
// "-OXET Error- " on standard output, then "step: (code), NAME") or, for a
// shell user, one line "step: reason (NAME)".
AFX_EXT_API void soc_set_shell_wording(bool shellWording);
// The login request: port, local user, remote user and command, each
// zero-terminated.
std::string soc_login_request(const char* user, const char* password);

std::uint32_t oxet_connect(oxet_context_t* context, const char* node, int transport, const char* user,
                           const char* password);
std::uint32_t oxet_send(oxet_context_t* context, const void* buffer, int length);
std::uint32_t oxet_receive(oxet_context_t* context, void* buffer, int* count);
std::uint32_t oxet_disconnect(oxet_context_t* context);
int oxet_peer_name(oxet_context_t* context, const std::uint8_t* address, char* name);

// ---- Input sources --------------------------------------------------------

// Buffered reader over a file descriptor whose waits wake for a forced stop.
oxet_stream_t* oxet_stream_open(oxet_context_t* context, const char* path);
oxet_stream_t* oxet_stream_from_fd(oxet_context_t* context, int fd, bool owned);
void oxet_stream_close(oxet_context_t* context, oxet_stream_t* stream);
bool oxet_stream_is_stdin(const oxet_stream_t* stream);
// One read of up to count bytes; 0 at the end of the input, -1 on an error.
long oxet_stream_read(oxet_stream_t* stream, void* buffer, std::size_t count);
int oxet_stream_getc(oxet_stream_t* stream);

std::uint32_t oxet_read(oxet_context_t* context, void* buffer, int count);
// As oxet_read, also telling how many bytes arrived before a failure.
std::uint32_t oxet_read_counted(oxet_context_t* context, void* buffer, int count, int* got);
std::uint32_t oxet_read_analysis(oxet_context_t* context, void* buffer, int* count);
std::uint32_t oxet_read_pipe(oxet_context_t* context, void* buffer, int* count);
int oxet_pipe_getc(oxet_context_t* context, int* position);
int oxet_hex_value(int character);
int oxet_tracepoints_file(std::string& path);
int oxet_events_file(std::string& path);
int oxet_names_file(std::string& path);
int oxet_local_names_file(std::string& path);
int oxet_router_events_file(std::string& path, int router_type);

// ---- Node string, packet types and protocol levels -------------------------

int node_string_parse(char* text, char** node, char** user, char** password, char** tracepoints);

constexpr int OXET_PACKET_TYPE_COUNT = 79;
// Index of the first packet type whose name begins with the text (any case),
// or -1; the full name goes to full_name when given.
int packet_type_index(const char* name, const char** full_name);
const decode_table_t* packet_type_lookup(const char* name, const char** full_name);
const char* packet_type_name(int index);
// The root table of the row (0 to 78), or none.
const decode_table_t* packet_type_root(int index);
// The name of the protocol-level row (0 to 52), or none.
const char* protocol_level_name(int index);
int protocol_level_lookup(const char* text, std::uint16_t* low, std::uint16_t* high);

// ---- Tracepoints, events and names (filled by the definition files) --------

// A data file named without a directory and not found in the current
// directory is taken from the installed data directory. NULL: not opened.
std::FILE* oxet_open_data_file(const std::string& path);
// Text lines of the data files are read in pieces of at most this many characters.
constexpr int NAMES_LINE_PIECE = 131;

// Section kinds of the names file.
enum
{
    NAMES_KIND_NUMBER = 0,
    NAMES_KIND_MAC = 1,
    NAMES_KIND_UNDECIDED = 99,
};

struct value_entry_t;
struct mac_name_t;

// One section of the names file (tracked), newest first in the context.
// Number sections are sorted by the unsigned key, MAC sections by the six
// address bytes; each key once, so that the arrays install as they are.
struct names_section_t
{
    names_section_t* next;
    int kind;
    char* name;
    std::int32_t count;
    value_entry_t* numbers; // kind 0
    mac_name_t* macs;       // kind 1
};

names_section_t* names_find_section(oxet_context_t* context, const char* name);
std::uint32_t names_load(oxet_context_t* context);
std::uint32_t names_read_file(oxet_context_t* context, const char* path);
names_section_t* names_section_get(oxet_context_t* context, const char* name);
// One entry line (changed in place): 1 for a MAC-address key (address filled,
// key its bytes 2 to 5), else 0; a key that cannot be read is -1.
int names_parse_entry(char* line, std::uint32_t* key, char** name, std::uint8_t* address);
// Installs the ten sections of the names file as the run's name tables.
void oxet_load_name_tables(oxet_context_t* context);

// One definition of the tracepoint definitions file.
struct tp_definition_t
{
    int level;
    char name[NAMES_LINE_PIECE + 1];
    int identifier;
    char class_name[NAMES_LINE_PIECE + 1]; // empty when the line gives none
    int class_value;
};

std::uint32_t tp_setup_slot(oxet_context_t* context, int slot, std::uint32_t word);
std::uint32_t tp_open(oxet_context_t* context, const char* name, std::FILE** file);
std::uint32_t tp_read_record(std::FILE* file, tp_definition_t* definition);
std::uint32_t tp_find(const char* name, int level, std::FILE* file, int* identifier, char* class_name,
                      int* class_value, char* full_name);
std::uint32_t tp_name_to_items(oxet_context_t* context, int slot);
std::uint32_t tp_convert_name(std::FILE* file, const char* name, std::uint8_t* items, int capacity,
                              int* length, char* class_name, std::string& full_name,
                              std::uint32_t* identifier);
std::uint32_t tp_name_from_word(oxet_context_t* context, std::uint32_t word, std::string& name,
                                char* class_name);
void tp_load_events(oxet_context_t* context, int slot);
std::uint32_t events_open(oxet_context_t* context, std::FILE** file);
void events_clear(oxet_context_t* context, int slot);
std::uint32_t events_find_section(oxet_context_t* context, std::FILE* file, const char* section);
std::uint32_t events_read_section(oxet_context_t* context, int slot, std::FILE* file);
std::uint32_t source_filters_apply(oxet_context_t* context, int slot);
std::uint32_t source_filter_match(oxet_context_t* context, int slot, const char* word, int include,
                                  std::string& matched);

// ---- Lists for the trace program --------------------------------------------

int oxet_list_insert(char* list, int capacity, const char* name);
int oxet_tracepoint_list(char* list, int capacity, int router_type);
int oxet_event_list(const char* tracepoint, int router_type, char* list, int capacity,
                    char* router_type_name);
int oxet_add_event_names(const oxet_event_t (*events)[OXET_EVENTS_PER_TABLE], char* list, int capacity);
int oxet_packet_type_list(char* list, int capacity);

// ---- Display of records -----------------------------------------------------

void oxet_display_record(oxet_context_t* context, std::uint8_t* record);
int oxet_page_prompt(oxet_context_t* context);
std::uint32_t oxet_lost_records(oxet_context_t* context, int slot, std::uint32_t stream,
                                std::uint32_t sequence);
void oxet_record_time(oxet_context_t* context, std::uint32_t* stamp, char* text);
int oxet_brief_header(oxet_context_t* context, char* place, std::size_t room, const char* time_text,
                      std::uint32_t sequence, const char* event_name, int slot, const char* name,
                      int total_length);
// The two line outputs handed to decode_record; the sink is the run's context.
int oxet_emit_verbose(void* context, const char* line);
int oxet_emit_brief(void* context, const char* line);
int oxet_search_check(oxet_context_t* context);
// Sets up the brief-line description from OXET_BRIEF_FORMAT.
void oxet_brief_format(oxet_context_t* context);
// With -t: the system's name of an IPv4 address (at most 64 characters); 1 when found.
int oxet_address_to_name(void* context, const std::uint8_t* address, char* name);

// One record's data and its header words (Context, Function, Status).
struct decode_record_view_t
{
    const std::uint8_t* data;
    std::size_t length;
    std::uint32_t word0;
    std::uint32_t word1;
    std::uint32_t word2;
};

// How a record is decoded and where its lines go.
struct decode_options_t
{
    const decode_table_t* table = nullptr;     // the record's root table (may be none)
    const decode_table_t* alternate = nullptr; // -Z with a packet type
    int (*emit)(void* sink, const char* line) = nullptr;
    void* sink = nullptr;
    int (*resolve)(void* sink, const std::uint8_t* address, char* name) = nullptr;
    const decode_names_t* names = nullptr; // the run's name tables (may be none)
    bool verbose = false;
    char fill = ' ';
    std::uint16_t level_low = 1;
    std::uint16_t level_high = 65534;
    std::uint32_t flags = 0; // OXET_DISPLAY_ bits
};

// Decodes one record and dumps what no decoder consumed; returns that count.
std::size_t decode_record(const decode_record_view_t& record, const decode_options_t& options);

// ---- Router time ------------------------------------------------------------

struct utc_fields_t
{
    int year;
    int month; // 1 to 12
    int day;
    int hour;
    int minute;
    int second;
    int day_of_year; // from 0
};

void utc_to_fields(std::int64_t time, long offset, utc_fields_t* fields, long* nanoseconds);
int utc_format(char* text, int* size, std::int64_t time);
void utc_format_short(std::int64_t time, char* text);
void utc_subtract(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* difference);
std::int64_t utc_from_words(const std::uint32_t* words);
