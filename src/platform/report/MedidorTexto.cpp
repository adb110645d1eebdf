#include "platform/report/MedidorTexto.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vivez {

namespace {

constexpr double kResolucao = 1200.0;           // dots per inch of the measuring device
constexpr double kMmPorPonto = 25.4 / kResolucao;
constexpr double kFolga = MedidorTexto::kFolga;

} // namespace

// ------------------------------------------------------------------ FonteTexto

QFont FonteTexto::qfont() const
{
    QFont f(familia);
    f.setPointSizeF(tamanho);
    f.setBold(negrito);
    f.setItalic(italico);
    f.setUnderline(sublinhado);
    return f;
}

bool FonteTexto::operator==(const FonteTexto& o) const
{
    return familia == o.familia && tamanho == o.tamanho && negrito == o.negrito && italico == o.italico
        && sublinhado == o.sublinhado && cor == o.cor;
}

// ---------------------------------------------------------------- MedidorTexto

MedidorTexto& MedidorTexto::instancia()
{
    static MedidorTexto m;
    return m;
}

MedidorTexto::MedidorTexto()
    : m_dispositivo(1, 1, QImage::Format_RGB32)
{
    const int dpm = int(std::lround(kResolucao / 0.0254));
    m_dispositivo.setDotsPerMeterX(dpm);
    m_dispositivo.setDotsPerMeterY(dpm);
}

void MedidorTexto::esvazia()
{
    m_cache.clear();
    m_ultimasMetricas = nullptr;
}

const QFontMetricsF& MedidorTexto::metricas(const FonteTexto& f)
{
    if (m_ultimasMetricas && f == m_ultimaFonte)
        return *m_ultimasMetricas;
    const QString chave = QStringLiteral("%1|%2|%3%4%5")
                              .arg(f.familia)
                              .arg(f.tamanho)
                              .arg(int(f.negrito))
                              .arg(int(f.italico))
                              .arg(int(f.sublinhado));
    // The metrics are freed while the application object still exists: its
    // destructor runs the post routines before it takes the fonts down.
    if (m_cache.empty())
        qAddPostRoutine([] { instancia().esvazia(); });
    std::unique_ptr<QFontMetricsF>& m = m_cache[chave];
    if (!m)
        m = std::make_unique<QFontMetricsF>(f.qfont(), &m_dispositivo);
    m_ultimaFonte = f;
    m_ultimasMetricas = m.get();
    return *m;
}

double MedidorTexto::largura(const FonteTexto& fonte, const QString& texto)
{
    return metricas(fonte).horizontalAdvance(texto) * kMmPorPonto;
}

double MedidorTexto::alturaLinha(const FonteTexto& fonte)
{
    return metricas(fonte).lineSpacing() * kMmPorPonto;
}

namespace {

// How many characters from the start of `texto` fit `larg`: all of them, or
// the most whose width does not pass it. A longer start is never narrower,
// so the search probes lengths from `palpite` outwards, doubling its step,
// then halves the range between a length that fits and one that does not:
// it measures about as much as fits, however long the text. A text no longer
// than `palpite` is measured first, whole.
qsizetype cabemNoInicio(QStringView texto, double larg, qsizetype palpite, const MedeTexto& mede)
{
    const qsizetype n = texto.size();
    if (n == 0)
        return 0;
    auto cabe = [&](qsizetype m) { return mede(texto.left(m).toString()) <= larg + kFolga; };
    qsizetype sim = 0;       // a length that fits (nothing always does)
    qsizetype nao = n + 1;   // one that does not
    const qsizetype p = std::clamp<qsizetype>(palpite, 1, n);
    if (cabe(p)) {
        sim = p;
        for (qsizetype passo = 1; sim < n; passo *= 2) {
            const qsizetype q = std::min(n, sim + passo);
            if (!cabe(q)) {
                nao = q;
                break;
            }
            sim = q;
        }
    } else {
        nao = p;
        for (qsizetype passo = 1; nao - sim > 1; passo *= 2) {
            const qsizetype q = nao - passo;
            if (q <= 0)
                break;
            if (cabe(q)) {
                sim = q;
                break;
            }
            nao = q;
        }
    }
    while (nao - sim > 1) {
        const qsizetype m = sim + (nao - sim) / 2;
        if (cabe(m))
            sim = m;
        else
            nao = m;
    }
    return sim;
}

} // namespace

qsizetype MedidorTexto::palpite(const FonteTexto& fonte, double larg)
{
    // Twice as many characters of the font's average width as the width holds.
    const double media = metricas(fonte).averageCharWidth() * kMmPorPonto;
    return media > 0 ? qsizetype(std::ceil(2 * std::max(larg, 0.0) / media)) + 1 : 256;
}

QString MedidorTexto::recorta(const FonteTexto& fonte, const QString& texto, double larg)
{
    const MedeTexto mede = [&](const QString& t) { return largura(fonte, t); };
    return texto.left(cabemNoInicio(texto, larg, palpite(fonte, larg), mede));
}

QStringList MedidorTexto::quebra(const FonteTexto& fonte, const QString& texto, double larg, std::vector<double>* recuos)
{
    const MedeTexto mede = [&](const QString& t) { return largura(fonte, t); };
    return QuebraTexto(texto, larg, mede, palpite(fonte, larg), recuos);
}

QStringList QuebraTexto(const QString& texto, double larg, const MedeTexto& mede, qsizetype palpite,
                        std::vector<double>* recuos)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace('\r', '\n');
    QStringList linhas;
    if (recuos)
        recuos->clear();
    for (const QString& paragrafo : t.split('\n')) {
        // The blanks that open a paragraph stay with its first word.
        int n = 0;
        while (n < paragrafo.size() && paragrafo[n] == ' ')
            ++n;
        // Its later lines hang under the first word, unless that leaves them
        // less than half the width.
        double recuo = recuos && n > 0 ? mede(paragrafo.left(n)) : 0;
        if (recuo > larg / 2)
            recuo = 0;
        bool primeira = true;
        double cabe = larg;   // the width of the line being filled
        auto fecha = [&](const QString& linha) {
            linhas << linha;
            if (recuos)
                recuos->push_back(primeira ? 0 : recuo);
            primeira = false;
            cabe = larg - recuo;
        };
        if (paragrafo.isEmpty()) {
            fecha(QString());
            continue;
        }
        QStringList palavras = paragrafo.mid(n).split(' ');
        if (!palavras.isEmpty())
            palavras[0].prepend(QString(n, ' '));
        QString linha;
        for (const QString& palavra : palavras) {
            const QString tentativa = linha.isEmpty() ? palavra : linha + ' ' + palavra;
            if (cabemNoInicio(tentativa, cabe, palpite, mede) == tentativa.size()) {
                linha = tentativa;
                continue;
            }
            if (!linha.isEmpty()) {
                fecha(linha);
                linha.clear();
            }
            // A word wider than the line is cut wherever it must be, each
            // search starting from the length of the piece before.
            QStringView resto = palavra;
            qsizetype pedaco = palpite;
            for (;;) {
                const qsizetype cabem = cabemNoInicio(resto, cabe, pedaco, mede);
                if (cabem == resto.size())
                    break;
                pedaco = std::max<qsizetype>(cabem, 1);
                fecha(resto.left(pedaco).toString());
                resto = resto.mid(pedaco);
            }
            linha = resto.toString();
        }
        fecha(linha);
    }
    return linhas;
}

} // namespace vivez
