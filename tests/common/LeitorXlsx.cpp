/*
 * Reads an .xlsx workbook by piping three of its parts out of the zip with the unzip program and
 * parsing each with QXmlStreamReader: the shared string table, the style sheet and the first
 * worksheet. The strings and styles are read first, because each cell of the sheet refers to them
 * by index. Each cell is then stored under its reference, such as "B3", with its kind, value,
 * format code and boldness, along with column widths and the last row number. Lookups by row and
 * column turn the column number into letters and read the same hash.
 */
#include "common/LeitorXlsx.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QList>

namespace vivez::teste {

namespace {

// The unzip -p option writes the named member to standard output. A timeout or crash is one error,
// and a nonzero exit code, such as for an absent member, is another.
bool parte(const QString& zip, const QString& nome, QByteArray& conteudo, QString& erro)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, nome});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        erro = QStringLiteral("unzip failed on ") + nome;
        return false;
    }
    conteudo = p.readAllStandardOutput();
    if (p.exitCode() != 0) {
        erro = QStringLiteral("unzip: %1 not in %2").arg(nome, zip);
        return false;
    }
    return true;
}

// Built-in format ids the style sheet does not define. Only a few are spelled out; any other
// becomes "builtin:N", so a test can still compare it.
QString formatoPadrao(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 14: return QStringLiteral("m/d/yyyy");
    default: return QStringLiteral("builtin:%1").arg(id);
    }
}

} // namespace

// Counts in base 26 with no zero digit. For 28, the remainder (27 % 26 = 1) gives 'B' and the
// column becomes 27 / 26 = 1, whose remainder 0 gives 'A', making "AB". Zero or a negative number
// gives an empty string.
QString LeitorXlsx::letras(int coluna)
{
    QString r;
    while (coluna > 0) {
        const int resto = (coluna - 1) % 26;
        r.prepend(QChar('A' + resto));
        coluna = (coluna - 1) / 26;
    }
    return r;
}

QString LeitorXlsx::dataDoSerial(const QString& serial)
{
    // Adds the serial as a count of days from 30/12/1899, so "1" gives "31/12/1899".
    return QDate(1899, 12, 30).addDays(serial.toLongLong()).toString(QStringLiteral("dd/MM/yyyy"));
}

LeitorXlsx::LeitorXlsx(const QString& caminho)
{
    QByteArray folha, estilos, compartilhadas;
    if (!parte(caminho, QStringLiteral("xl/worksheets/sheet1.xml"), folha, m_erro)
        || !parte(caminho, QStringLiteral("xl/styles.xml"), estilos, m_erro))
        return;
    QString ignorado;
    // The shared strings part is optional. Without it, the text list stays empty and every "s"
    // cell reads as empty text.
    parte(caminho, QStringLiteral("xl/sharedStrings.xml"), compartilhadas, ignorado);

    // Shared strings.
    QStringList textos;
    {
        QXmlStreamReader x(compartilhadas);
        QString atual;
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            // One si entry may hold several t runs (rich text). They are joined into one string,
            // and its position in the list is its index.
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                dentro = true;
                atual.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && dentro) {
                atual += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                textos << atual;
                dentro = false;
            }
        }
    }

    // Styles: number formats, fonts, cell formats.
    QHash<int, QString> formatos;
    // Holds one entry per font, in order, so a fontId indexes it directly. A b element marks the
    // font just opened.
    QList<bool> fontesNegrito;
    // The cell's s attribute indexes the list of these.
    struct Xf { int numFmt = 0; int fonte = 0; };
    QList<Xf> xfs;
    {
        QXmlStreamReader x(estilos);
        bool emFontes = false, emCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                // Custom format codes by id. They take precedence over formatoPadrao.
                if (n == QLatin1String("numFmt"))
                    formatos.insert(x.attributes().value("numFmtId").toInt(), x.attributes().value("formatCode").toString());
                else if (n == QLatin1String("fonts"))
                    emFontes = true;
                else if (n == QLatin1String("font") && emFontes)
                    fontesNegrito << false;
                else if (n == QLatin1String("b") && emFontes && !fontesNegrito.isEmpty())
                    fontesNegrito.last() = true;
                else if (n == QLatin1String("cellXfs"))
                    emCellXfs = true;
                else if (n == QLatin1String("xf") && emCellXfs)
                    xfs << Xf{x.attributes().value("numFmtId").toInt(), x.attributes().value("fontId").toInt()};
            } else if (x.isEndElement()) {
                // Clearing the flags on the end tags keeps font and xf elements found outside
                // fonts and cellXfs from being counted.
                if (x.name() == QLatin1String("fonts"))
                    emFontes = false;
                else if (x.name() == QLatin1String("cellXfs"))
                    emCellXfs = false;
            }
        }
    }

    QXmlStreamReader x(folha);
    static const QRegularExpression ref(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    while (!x.atEnd()) {
        x.readNext();
        // One col element covers columns min to max, and each gets the same width.
        if (x.isStartElement() && x.name() == QLatin1String("col")) {
            const int de = x.attributes().value("min").toInt();
            const int ate = x.attributes().value("max").toInt();
            for (int c = de; c <= ate; ++c)
                m_larguras[c] = x.attributes().value("width").toDouble();
        } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
            const QString r = x.attributes().value("r").toString();
            const QString t = x.attributes().value("t").toString();
            const int s = x.attributes().value("s").toInt();
            CelulaXlsx c;
            // A missing s reads as 0. An index beyond the list falls back to format 0 ("General")
            // and font 0.
            const Xf xf = s < xfs.size() ? xfs[s] : Xf{};
            c.formato = formatos.contains(xf.numFmt) ? formatos.value(xf.numFmt) : formatoPadrao(xf.numFmt);
            c.negrito = xf.fonte < fontesNegrito.size() && fontesNegrito[xf.fonte];
            QString v;
            bool temValor = false;
            // Collects the text of the cell's v, and of the t inside an inline string, up to the
            // cell's end tag.
            while (!(x.isEndElement() && x.name() == QLatin1String("c")) && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
                    v += x.readElementText();
                    temValor = true;
                }
            }
            // Characters the format escapes: "_x000D_" is a carriage return.
            static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
            // Each match is replaced by a single character, and the search resumes at that
            // position, so "a_x000D_b" becomes "a\rb".
            for (auto m = escape.match(v); m.hasMatch(); m = escape.match(v, m.capturedStart()))
                v.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toUShort(nullptr, 16)));
            // A cell without a value stays Vazia but is still stored, with its format and
            // boldness.
            if (temValor) {
                if (t == QLatin1String("s")) {
                    c.tipo = CelulaXlsx::Texto;
                    // An index outside the list gives empty text.
                    c.valor = textos.value(v.toInt());
                } else if (t == QLatin1String("inlineStr") || t == QLatin1String("str")) {
                    c.tipo = CelulaXlsx::Texto;
                    c.valor = v;
                } else {
                    c.tipo = CelulaXlsx::Numero;
                    c.valor = v;
                }
            }
            m_celulas.insert(r, c);
            // The row is the digits of the reference. A reference that does not match leaves the
            // last row unchanged.
            const auto m = ref.match(r);
            if (m.hasMatch())
                m_ultimaLinha = std::max(m_ultimaLinha, m.captured(2).toInt());
        }
    }
    // Only a parse error in the sheet part is reported here.
    if (x.hasError()) {
        m_erro = x.errorString();
        return;
    }
    m_ok = true;
}

CelulaXlsx LeitorXlsx::celula(int linha, int coluna) const
{
    // An absent cell gives a default CelulaXlsx: Vazia, with empty text.
    return m_celulas.value(letras(coluna) + QString::number(linha));
}

CelulaXlsx LeitorXlsx::celula(const QString& referencia) const
{
    return m_celulas.value(referencia);
}

// Always returns `colunas` entries, with empty text for absent cells.
QStringList LeitorXlsx::linha(int l, int colunas) const
{
    QStringList r;
    for (int c = 1; c <= colunas; ++c)
        r << celula(l, c).valor;
    return r;
}

} // namespace vivez::teste
