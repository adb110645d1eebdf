/*
 * Paints the laid-out pages of a Documento on any QPainter device. PintaPagina maps each placed
 * item's millimetre area to device pixels and draws it by kind. ExportaPdf and ImprimeDocumento
 * give a PDF writer or a printer the document's paper with zero margins, then call PintaPagina
 * once per page with a new device page between pages. ExportaTexto skips painting and writes
 * Documento::comoTexto.
 */
#include "platform/report/PintorRelatorio.h"

#include "platform/TextoAnsi.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace vivez {

namespace {

QPageLayout layoutDe(const Documento& doc)
{
    // A landscape document's size is transposed before QPageSize and Landscape is passed
    // separately, so a 297 × 210 mm size gives a 210 × 297 page turned sideways.
    const QSizeF retrato = doc.paisagem ? doc.tamanhoPapel.transposed() : doc.tamanhoPapel;
    return QPageLayout(QPageSize(retrato, QPageSize::Millimeter),
                       doc.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

void PintaPagina(QPainter& p, const Documento& doc, int pagina, double pxPorMm, QPointF origem)
{
    // A page outside the document paints nothing.
    if (pagina < 0 || pagina >= doc.totalPaginas())
        return;
    // A painter with no device assumes 96 dpi.
    const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
    // A point is 25.4/72 mm: at 1200 dpi pxPorMm is about 47.24, so one point is about 16.67
    // pixels.
    const double pxPorPonto = pxPorMm * 25.4 / 72.0;
    auto ret = [&](const QRectF& mm) {
        return QRectF(origem.x() + mm.left() * pxPorMm, origem.y() + mm.top() * pxPorMm, mm.width() * pxPorMm,
                      mm.height() * pxPorMm);
    };
    auto caneta = [&](const QColor& cor, double pontos) {
        QPen pen(cor.isValid() ? cor : QColor(Qt::black));
        // Never thinner than one device pixel, so a zero thickness still draws a hairline.
        pen.setWidthF(std::max(1.0, pontos * pxPorPonto));
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };

    // Saved and restored so pen, font and hints set per item do not leak into the caller's
    // painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const ItemColocado& i : doc.paginas[size_t(pagina)].itens) {
        const QRectF r = ret(i.area);
        switch (i.tipo) {
        case TipoItem::Texto: {
            if (i.texto.isEmpty())
                break;
            QFont f = i.fonte.qfont();
            // Point sizes are meant on paper: scale them to this device.
            f.setPointSizeF(i.fonte.tamanho * pxPorMm * 25.4 / dpi);
            p.setFont(f);
            p.setPen(i.fonte.cor.isValid() ? i.fonte.cor : QColor(Qt::black));
            // Text keeps to the top of its area and is not clipped when it runs past it.
            int flags = Qt::AlignTop | Qt::TextDontClip;
            flags |= i.alinhamento == Alinhamento::Direita ? Qt::AlignRight
                : i.alinhamento == Alinhamento::Centro     ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
            p.drawText(r, flags, i.texto);
            break;
        }
        case TipoItem::Linha:
            p.setPen(caneta(i.corLinha, i.espessura));
            // A vertical line runs down the area's left edge, a horizontal one along its top edge.
            if (i.vertical)
                p.drawLine(r.topLeft(), r.bottomLeft());
            else
                p.drawLine(r.topLeft(), r.topRight());
            break;
        case TipoItem::Retangulo:
            // Filled first so the border is drawn over the fill.
            if (i.corFundo.isValid())
                p.fillRect(r, i.corFundo);
            if (i.espessura > 0 && i.corLinha.isValid()) {
                p.setPen(caneta(i.corLinha, i.espessura));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        case TipoItem::Imagem: {
            if (i.imagem.isNull())
                break;
            QRectF alvo = r;
            if (i.manterProporcao) {
                // Fits the image inside the area and centres it: a 200 × 100 pixel image in a 50 ×
                // 50 mm area takes 50 × 25 mm.
                QSizeF s = QSizeF(i.imagem.size()).scaled(r.size(), Qt::KeepAspectRatio);
                alvo = QRectF(QPointF(0, 0), s);
                alvo.moveCenter(r.center());
            }
            p.drawImage(alvo, i.imagem);
            break;
        }
        }
    }
    p.restore();
}

bool ExportaPdf(const Documento& doc, const QString& arquivo, QString* erro)
{
    // Written whole in memory, then put in place at once: a failure never
    // leaves half a PDF behind.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // Same 1200 dpi as MedidorTexto's measuring device, so texts wrap in the PDF where they
        // were measured to.
        pdf.setResolution(1200);
        pdf.setTitle(doc.tituloJanela.isEmpty() ? doc.nome : doc.tituloJanela);
        pdf.setCreator(QStringLiteral("VIV-EZ"));
        pdf.setPageLayout(layoutDe(doc));
        QPainter p;
        if (!p.begin(&pdf)) {
            if (erro)
                *erro = QStringLiteral("Não foi possível gravar o arquivo %1: o PDF não pôde ser gerado.").arg(arquivo);
            return false;
        }
        const double pxPorMm = pdf.resolution() / 25.4;
        for (int i = 0; i < doc.totalPaginas(); ++i) {
            // New device pages only between pages: the writer starts on the first one.
            if (i > 0)
                pdf.newPage();
            PintaPagina(p, doc, i, pxPorMm);
        }
        // The painter ends and the writer is destroyed at the brace, finishing the PDF in the
        // buffer before its bytes are written out.
        p.end();
    }
    return gravaArquivoSeguro(arquivo, buffer.data(), erro);
}

bool ExportaTexto(const Documento& doc, const QString& arquivo, QString* erro)
{
    return gravaArquivoAnsi(arquivo, doc.comoTexto(), erro);
}

bool ImprimeDocumento(const Documento& doc, QPrinter& impressora)
{
    impressora.setFullPage(true);
    impressora.setPageLayout(layoutDe(doc));
    // A document name the caller already set on the printer is kept.
    if (impressora.docName().isEmpty())
        impressora.setDocName(doc.nome);
    int de = impressora.fromPage();
    int ate = impressora.toPage();
    // With no range chosen QPrinter reports 0 for both ends, and every page prints.
    if (de <= 0 || ate <= 0) {
        de = 1;
        ate = doc.totalPaginas();
    }
    // The end is clamped to the last page; a start past it prints no page.
    ate = std::min(ate, doc.totalPaginas());
    QPainter p;
    if (!p.begin(&impressora))
        return false;
    const double pxPorMm = impressora.resolution() / 25.4;
    // Full-page mode: the painter's origin is the paper's corner.
    for (int i = de; i <= ate; ++i) {
        if (i > de)
            impressora.newPage();
        // The printer's range is 1-based, the document's pages 0-based.
        PintaPagina(p, doc, i - 1, pxPorMm);
    }
    return p.end();
}

} // namespace vivez
