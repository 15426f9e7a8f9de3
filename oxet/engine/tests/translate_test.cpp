// Option -t: IPv4 addresses shown by host name, looked up through the system resolver by the run.
#include "protocol_test_support.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace oxet_test
{
namespace
{

// An IPv4 datagram from 127.0.0.1 to 127.0.0.1 carrying an empty UDP datagram.
const char* const LOOPBACK_DATAGRAM =
    "45 00 00 1C 00 01 00 00 40 11 7C CE 7F 00 00 01 7F 00 00 01 0F A0 0F A1 00 08 00 00";

// What the system resolver calls 127.0.0.1, or "" when it has no name for it.
std::string LoopbackName()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, host, sizeof host, nullptr,
                    0, NI_NAMEREQD) != 0)
    {
        return "";
    }
    return std::string(host).substr(0, 64);
}

class TranslateTest : public ProtocolDecodeTest
{
protected:
    std::string Decode(std::vector<std::string> options)
    {
        std::string input = dir.Path("frame.txt");
        WriteFile(input, LOOPBACK_DATAGRAM);
        options.insert(options.end(), {"-H", "-I", input, "-T", "IP"});
        return Output(options);
    }
};

std::string Field(const std::string& label, const std::string& value)
{
    return oxet_format("%-29s %s", label.c_str(), value.c_str());
}

TEST_F(TranslateTest, LoopbackAddressesByName)
{
    std::string name = LoopbackName();
    if (name.empty())
    {
        GTEST_SKIP() << "the resolver has no name for 127.0.0.1 here";
    }
    std::string plain = Decode({"-v"});
    EXPECT_NE(std::string::npos, plain.find(Field("Source Address", "127.0.0.1"))) << plain;
    EXPECT_NE(std::string::npos, plain.find(Field("Destination Address", "127.0.0.1"))) << plain;

    std::string named = Decode({"-t", "-v"});
    EXPECT_NE(std::string::npos, named.find(Field("Source Address", name))) << named;
    EXPECT_NE(std::string::npos, named.find(Field("Destination Address", name))) << named;
    EXPECT_EQ(std::string::npos, named.find("127.0.0.1")) << named;

    std::string brief = Decode({"-t"});
    EXPECT_NE(std::string::npos, brief.find("IP " + name + " " + name + " ")) << brief;
}

} // namespace
} // namespace oxet_test
