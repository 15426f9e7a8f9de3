// The router picture of the form. The file is outside input: it is decoded
// by the image reader, which checks the bitmap's header, sizes and colour
// table, after a check that the bits are all there; a file that fails either
// leaves the picture empty.
#include "ambrel/core/routerdoc.h"
#include "ambrel/core/routview.h"
#include "common/ambrelpaths.h"
#include "hwcatalog/modellist.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <string>

namespace
{
std::uint32_t Little32(const std::string& bytes, size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// The file header and, for uncompressed bits, their extent: the image
// reader accepts a file that ends early and fills the rest, which would
// show a picture that is not the file's.
bool IsCompleteBitmap(const std::string& bytes)
{
    constexpr size_t kFileHeader = 14;
    if (bytes.size() < kFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint64_t offset = Little32(bytes, 10);
    const std::uint32_t infoSize = Little32(bytes, 14);
    if (infoSize < 40 || offset < kFileHeader + infoSize || offset > bytes.size())
        return false;
    const auto width = static_cast<std::int32_t>(Little32(bytes, 18));
    const auto height = static_cast<std::int32_t>(Little32(bytes, 22));
    const unsigned bitCount = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29])
                                                                          << 8;
    const std::uint32_t compression = Little32(bytes, 30);
    if (width <= 0 || height == 0 || width > 32768 || height > 32768 || height < -32768)
        return false;
    if (compression != 0 && compression != 3)
        return true; // run-length bits: their end is the reader's to check
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t rows =
        static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    return offset + stride * rows <= bytes.size();
}
} // namespace

struct CRouterPicture::Image
{
    QImage image;
};

BEGIN_MESSAGE_MAP(CRouterPicture, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CRouterPicture::CRouterPicture() = default;

CRouterPicture::~CRouterPicture() = default;

void CRouterPicture::LoadPicture(CRouterDoc* pDoc)
{
    m_pImage.reset();
    if (pDoc == NULL || pDoc->m_pRouterModel == NULL)
        return;
    const CString name = pDoc->m_pRouterModel->GetRouterBitmap();
    if (name.IsEmpty())
        return;
    std::string bytes;
    try
    {
        CFile file;
        if (!file.Open(GetAmbrelFilePath(name), CFile::modeRead | CFile::shareDenyWrite))
            return;
        const ULONGLONG length = file.GetLength();
        if (length > 64 * 1024 * 1024)
            return; // no router picture is that big
        bytes.resize(static_cast<size_t>(length));
        if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
            return;
    }
    catch (CException* e)
    {
        e->Delete();
        return;
    }
    QImage image;
    if (!IsCompleteBitmap(bytes) ||
        !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                            "BMP") ||
        image.isNull())
        return;
    m_pImage = std::make_unique<Image>();
    m_pImage->image = std::move(image);
    if (m_hWnd != NULL)
        Invalidate();
}

BOOL CRouterPicture::HasPicture() const
{
    return m_pImage != nullptr;
}

CSize CRouterPicture::GetPictureSize() const
{
    return m_pImage ? CSize(m_pImage->image.width(), m_pImage->image.height()) : CSize(0, 0);
}

void CRouterPicture::OnPaint()
{
    CPaintDC dc(this);
    QPainter* painter = dc.GetPainter();
    if (!m_pImage || painter == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const QImage& image = m_pImage->image;
    painter->drawImage((client.Width() - image.width()) / 2, (client.Height() - image.height()) / 2, image);
}
