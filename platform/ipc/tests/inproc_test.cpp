// In-process components: the value helpers, the short's wire form and the
// failures of creating an object that is not registered.
#include "platform/ipc/inproc.h"

#include <gtest/gtest.h>

namespace
{
TEST(InprocTest, ShortsTravelAsSixteenSignedBits)
{
    // Zero, minus one and both ends of the short range check that the sign survives the trip.
    for (short value : {short(0), short(-1), short(32767), short(-32768)})
    {
        ipc::FrameWriter writer;
        ipc::PutVariant(writer, ipc::ShortValue(value));
        // Four bytes for each value: a two-byte type and the two-byte value, so a short is not
        // widened on the wire.
        EXPECT_EQ(writer.Bytes().size(), 4u);
        ipc::FrameReader reader(writer.Bytes());
        ipc::Variant read;
        ASSERT_TRUE(ipc::GetVariant(reader, read));
        EXPECT_EQ(read.vt, VT_I2);
        // The value comes back sign-extended into lVal, so -1 and -32768 compare equal to the
        // originals.
        EXPECT_EQ(read.lVal, value);
    }
    const std::string bytes("\x02\x00\x01", 3); // the reader keeps a reference
    ipc::FrameReader truncated(bytes);
    ipc::Variant read;
    // Three bytes hold the type but only half of the value, so the read fails.
    EXPECT_FALSE(ipc::GetVariant(truncated, read));
}

TEST(InprocTest, ColoursAndFontsAsVariants)
{
    ipc::Variant colour = ipc::ColourValue(0x80000005u);
    EXPECT_EQ(colour.vt, VT_I4);
    // Colours travel as VT_I4; a value with the high bit set survives the signed lVal and the cast
    // back.
    EXPECT_EQ(static_cast<OLE_COLOR>(colour.lVal), 0x80000005u);
    ipc::FontValue font;
    font.face = "Courier New";
    font.points = 9;
    font.weight = 700;
    ipc::FontValue read;
    // A font goes into a variant and back, and the copy read must equal the original in every
    // field set here.
    ASSERT_TRUE(ipc::FontValue::FromVariant(font.ToVariant(), read));
    EXPECT_EQ(read, font);
}

TEST(InprocTest, UnregisteredClassesAreRefused)
{
    std::unique_ptr<ipc::InprocObject> object;
    ipc::DispatchError error;
    // A name that is not registered fails with CO_E_CLASSSTRING and still fills in a description.
    EXPECT_EQ(ipc::CreateInprocObject("No.Such.Class", object, &error), CO_E_CLASSSTRING);
    EXPECT_FALSE(error.description.empty());
    // A well-formed class id that nothing registered gives REGDB_E_CLASSNOTREG instead, and no
    // object is handed back.
    EXPECT_EQ(ipc::CreateInprocObject("{01234567-89AB-CDEF-0123-456789ABCDEF}", object, &error),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

TEST(InprocTest, RegistryTreesAreRemovedWhole)
{
    ASSERT_TRUE(ipc::SetClassesRootValue("InprocTest\\A\\B", "x"));
    ASSERT_TRUE(ipc::SetClassesRootNamedValue("InprocTest\\A", "Name", "y"));
    EXPECT_TRUE(ipc::ClassesRootKeyExists("InprocTest\\A\\B"));
    // Deleting the top key removes the nested key and the named value with it; deleting it again
    // when it is gone still succeeds.
    EXPECT_TRUE(ipc::DeleteClassesRootTree("InprocTest"));
    EXPECT_FALSE(ipc::ClassesRootKeyExists("InprocTest"));
    EXPECT_TRUE(ipc::DeleteClassesRootTree("InprocTest"));
}
} // namespace
