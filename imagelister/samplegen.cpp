// Writes a small configuration image for the demonstration of imagelister:
// the system records of a router of the first model in routers.ini.
// Usage: imagelister-sample <routers.ini> <image to write>
#include "hwcatalog/modellist.h"
#include "sram/records/sys/records.h"
#include "sram/sramfile.h"

#include <cstdio>
#include <functional>

namespace
{
// Record is named at each call because a lambda cannot deduce a std::function parameter; the
// generic lambdas below then take the Record& they are given. The record is made on the heap,
// filled, and only then passed to AddRecord.
template <class Record> void Add(CSRAMFile& image, const std::function<void(Record&)>& fill)
{
    auto* record = new Record;
    fill(*record);
    image.AddRecord(record);
}
} // namespace

int main(int argc, char** argv)
{
    // Exits 2 on a wrong argument count. argv[0] is read only when argc says it exists.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <routers.ini> <image to write>\n",
                     argc > 0 ? argv[0] : "imagelister-sample");
        return 2;
    }
    try
    {
        CModelList models{CString(argv[1])};
        // NULL when the catalogue lists no model, which ends the run with status 1.
        CRouterModel* model = models.GetRouterDefinition(static_cast<WORD>(0));
        if (model == NULL)
        {
            std::fprintf(stderr, "%s: no router model in %s\n", argv[0], argv[1]);
            return 1;
        }
        CSRAMFile image;
        image.SetRouterModel(model);
        // The same name as the HOST record added below.
        image.SetHostName("branch-office-1");
        Add<CHOSTRecord>(image, [](auto& r) { r.set_hostname("branch-office-1"); });
        Add<CCONTACTRecord>(image, [](auto& r) { r.set_contact("Network operations, extension 4410"); });
        Add<CLOCATIONRecord>(image, [](auto& r) { r.set_location("Second floor, rack 3"); });
        Add<CVERSRecord>(image, [](auto& r) { r.set_version(0x0310); });
        Add<CMAXPRecord>(image, [](auto& r) { r.set_maxp(0x0100); });
        Add<CPSIZRecord>(image, [](auto& r) { r.set_maxpsize(1522); });
        Add<CLOGLRecord>(image, [](auto& r) { r.set_log_level(3); });
        Add<CLOGDRecord>(image, [](auto& r) { r.set_logd(1); });
        Add<CIACTIMRecord>(image, [](auto& r) { r.set_timer(15); });
        Add<CCLOGRecord>(image, [](auto& r) { r.set_enabled(TRUE); });
        Add<CUSERRecord>(image,
                         [](auto& r)
                         {
                             r.set_name("operator");
                             r.set_password("x9Tq2");
                             r.set_cfg_read(1);
                             r.set_op_read(1);
                             r.set_op_write(1);
                         });
        Add<CDAYTIMERecord>(image,
                            [](auto& r)
                            {
                                r.set_zone(60);
                                r.set_host(CIPAddress("192.168.10.5"), 0);
                                r.set_update(720, 0);
                            });
        Add<CBAUDRATERecord>(image, [](auto& r) { r.set_raw_baud(9600); });
        image.WriteSRAMFile(argv[2]);
    }
    catch (CException* e)
    {
        // The message is copied out before Delete frees the exception, which was thrown as a
        // pointer. The empty buffer stays the text if GetErrorMessage gives none.
        TCHAR message[512] = "";
        e->GetErrorMessage(message, sizeof(message));
        e->Delete();
        std::fprintf(stderr, "%s: %s\n", argv[0], message);
        return 1;
    }
    return 0;
}
