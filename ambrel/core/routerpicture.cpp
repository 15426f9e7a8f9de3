// The router picture of the form. The file is outside input: it is decoded
// by the image reader, which checks the bitmap's header, sizes and colour
// table; a file it does not accept leaves the picture empty.
#include "ambrel/core/routerdoc.h"
#include "ambrel/core/routview.h"
#include "common/ambrelpaths.h"
#include "hwcatalog/modellist.h"

#include <QImage>
#include <QPainter>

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
    const CString path = AfxResolvePath(GetAmbrelFilePath(name));
    QImage image;
    if (!image.load(QString::fromLocal8Bit(static_cast<LPCTSTR>(path)), "BMP") || image.isNull())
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
