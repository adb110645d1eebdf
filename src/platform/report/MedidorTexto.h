#pragma once
// The fonts of report texts and their sizes: how wide a text prints, how high
// a line is, and where a text wraps to a width.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vivez {

struct FonteTexto {
    QString familia = QStringLiteral("Arial");
    double tamanho = 8;          // points
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    QColor cor = Qt::black;

    QFont qfont() const;         // the font at `tamanho` points
    bool operator==(const FonteTexto& o) const;
};

// The width of a text in millimetres.
using MedeTexto = std::function<double(const QString&)>;

// Text sizes in millimetres, measured at the resolution of the PDF export.
class MedidorTexto {
public:
    static constexpr double kFolga = 0.001;   // mm of rounding slack in every "fits"
    static MedidorTexto& instancia();
    double largura(const FonteTexto& fonte, const QString& texto);
    double alturaLinha(const FonteTexto& fonte);
    // Word-wraps at blanks (a word wider than the line is cut); '\n', '\r'
    // and "\r\n" break lines; blanks that open a paragraph are kept. Given
    // `recuos`, the later lines of a paragraph that opens with blanks hang
    // under its first word: each fits the width less those blanks, and
    // `recuos` receives, line by line, how far right of the edge it starts.
    QStringList quebra(const FonteTexto& fonte, const QString& texto, double largura,
                       std::vector<double>* recuos = nullptr);
    // The longest start of `texto` that fits `largura`.
    QString recorta(const FonteTexto& fonte, const QString& texto, double largura);

private:
    MedidorTexto();
    // Where a search for the characters a line of `largura` holds starts.
    qsizetype palpite(const FonteTexto& fonte, double largura);
    const QFontMetricsF& metricas(const FonteTexto& fonte);
    // Drops the metrics of every font, when the application ends.
    void esvazia();
    QImage m_dispositivo;
    // By font; a metrics object stays where it is while the cache grows.
    std::unordered_map<QString, std::unique_ptr<QFontMetricsF>> m_cache;
    // The font asked for last, whose metrics most calls want again.
    FonteTexto m_ultimaFonte;
    const QFontMetricsF* m_ultimasMetricas = nullptr;
};

// MedidorTexto::quebra with the widths that `mede` gives. A line's search for
// where a word is cut starts from `palpite` characters: a text that long or
// shorter is measured once, whole; a word of any length costs about what the
// lines it fills cost.
QStringList QuebraTexto(const QString& texto, double largura, const MedeTexto& mede, qsizetype palpite,
                        std::vector<double>* recuos = nullptr);

} // namespace vivez
