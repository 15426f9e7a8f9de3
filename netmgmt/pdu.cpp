/*
 * Stores and reads variable-binding values as the raw bytes of host numbers, builds PDUs, and
 * recycles received PDUs and bindings through a pool kept per thread. pdu_release moves up to
 * kMaxPooledBindings bindings into the calling thread's pool and keeps one spare record.
 * pdu_acquire and acquire_var_bind take them back out cleared, with their allocated storage kept.
 * A record released on one thread only feeds later acquisitions on that same thread.
 */
#include "netmgmt/pdu.h"

#include <cstring>

namespace
{

// Received PDUs and bindings are recycled per thread, so that steady traffic allocates almost nothing.
constexpr std::size_t kMaxPooledBindings = 256;

struct ReceivePool
{
    std::unique_ptr<pdu_record> spare_pdu;
    std::vector<var_bind> bindings;
};

thread_local ReceivePool receive_pool;

// Copies the number's bytes as they lie in memory, so the value's size is exactly sizeof(T); the
// readers use that size to accept or reject a value.
template <typename T> void store_bytes(std::vector<BYTE>& value, const T& number)
{
    value.resize(sizeof(T));
    std::memcpy(value.data(), &number, sizeof(T));
}

// A value of any other size yields a zero-initialised T instead of reading too few or too many
// bytes.
template <typename T> T load_bytes(const std::vector<BYTE>& value)
{
    T number{};
    if (value.size() == sizeof(T))
        std::memcpy(&number, value.data(), sizeof(T));
    return number;
}

} // namespace

void var_bind::set_integer(LONG number)
{
    type = ASN_INTEGER;
    store_bytes(value, number);
}

void var_bind::set_unsigned(BYTE unsigned_type, DWORD number)
{
    type = unsigned_type;
    store_bytes(value, number);
}

void var_bind::set_counter64(counter64 number)
{
    type = SNMP_COUNTER64;
    store_bytes(value, number);
}

void var_bind::set_string(BYTE string_type, const BYTE* bytes, std::size_t length)
{
    type = string_type;
    value.assign(bytes, bytes + length);
}

// A count of 0 leaves the value empty, and the guard keeps memcpy from being handed a possibly
// null source.
void var_bind::set_objid(const oid* subids, std::size_t count)
{
    type = ASN_OBJECT_ID;
    value.resize(count * sizeof(oid));
    if (count > 0)
        std::memcpy(value.data(), subids, count * sizeof(oid));
}

void var_bind::set_null(BYTE null_type)
{
    type = null_type;
    value.clear();
}

LONG var_bind::integer_value() const
{
    return load_bytes<LONG>(value);
}

DWORD var_bind::unsigned_value() const
{
    return load_bytes<DWORD>(value);
}

counter64 var_bind::counter64_value() const
{
    return load_bytes<counter64>(value);
}

std::vector<oid> var_bind::objid_value() const
{
    // Integer division drops a trailing partial sub-identifier, e.g. 10 bytes with 4-byte
    // sub-identifiers give 2.
    std::vector<oid> subids(value.size() / sizeof(oid));
    if (!subids.empty())
        std::memcpy(subids.data(), value.data(), subids.size() * sizeof(oid));
    return subids;
}

std::unique_ptr<pdu_record> pdu_create(int command)
{
    auto pdu = std::make_unique<pdu_record>();
    pdu->command = command;
    return pdu;
}

void pdu_add_null_var(pdu_record& pdu, const oid* name, std::size_t name_length)
{
    pdu_add_var(pdu, name, name_length, ASN_NULL, NULL, 0);
}

void pdu_add_var(pdu_record& pdu, const oid* name, std::size_t name_length, BYTE type, const BYTE* value,
                 std::size_t value_length)
{
    var_bind binding;
    binding.name.assign(name, name + name_length);
    binding.type = type;
    // A length of 0 leaves the value empty, so a null value pointer, as pdu_add_null_var passes,
    // is never read.
    if (value_length > 0)
        binding.value.assign(value, value + value_length);
    pdu.variables.push_back(std::move(binding));
}

void pdu_free(std::unique_ptr<pdu_record> pdu)
{
    pdu.reset();
}

void pdu_release(std::unique_ptr<pdu_record> pdu)
{
    if (!pdu)
        return;
    ReceivePool& pool = receive_pool;
    for (var_bind& binding : pdu->variables)
    {
        // Bindings past the cap stay in the PDU and are freed by the clear below.
        if (pool.bindings.size() >= kMaxPooledBindings)
            break;
        pool.bindings.push_back(std::move(binding));
    }
    pdu->variables.clear();
    // Only one spare record is kept; when one is already pooled, this record is destroyed as the
    // parameter goes out of scope.
    if (!pool.spare_pdu)
        pool.spare_pdu = std::move(pdu);
}

std::unique_ptr<pdu_record> pdu_acquire()
{
    ReceivePool& pool = receive_pool;
    if (!pool.spare_pdu)
        return std::make_unique<pdu_record>();
    std::unique_ptr<pdu_record> pdu = std::move(pool.spare_pdu);
    // Reset every field but keep the binding list's storage.
    std::vector<var_bind> variables = std::move(pdu->variables);
    variables.clear();
    *pdu = pdu_record{};
    pdu->variables = std::move(variables);
    return pdu;
}

var_bind acquire_var_bind()
{
    ReceivePool& pool = receive_pool;
    if (pool.bindings.empty())
        return var_bind{};
    // Takes the most recently pooled binding; clearing its name and value keeps their capacity for
    // the next decoded message.
    var_bind binding = std::move(pool.bindings.back());
    pool.bindings.pop_back();
    binding.name.clear();
    binding.type = ASN_NULL;
    binding.value.clear();
    return binding;
}
