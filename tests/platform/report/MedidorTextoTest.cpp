// Word wrap of the report layer: where a line is cut, whatever the length of
// a word, and what it costs to find.
#include "common/NomeCaso.h"
#include "platform/report/MedidorTexto.h"
#include "common/ValoresLegiveis.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

constexpr double kFolga = 0.001;   // the measurer's rounding slack

// The cut found by measuring one start after the other: the longest start
// that fits, or one character when none does.
qsizetype corteDireto(const MedeTexto& mede, const QString& palavra, double cabe)
{
    qsizetype m = 0;
    while (m < palavra.size() && mede(palavra.left(m + 1)) <= cabe + kFolga)
        ++m;
    return std::max<qsizetype>(m, 1);
}

// The wrap measured the straightforward way: every line tried whole, a word
// wider than the line cut start by start. With `recuos`, the later lines of
// a paragraph that opens with blanks hang under its first word.
QStringList quebraDireta(const MedeTexto& mede, const QString& texto, double larg, std::vector<double>* recuos)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas;
    if (recuos)
        recuos->clear();
    for (const QString& paragrafo : t.split(QLatin1Char('\n'))) {
        int n = 0;
        while (n < paragrafo.size() && paragrafo[n] == QLatin1Char(' '))
            ++n;
        const double brancos = recuos && n > 0 ? mede(paragrafo.left(n)) : 0;
        const double recuo = brancos > larg / 2 ? 0 : brancos;
        double cabe = larg;
        auto fecha = [&](const QString& linha) {
            if (recuos)
                recuos->push_back(cabe < larg ? recuo : 0);
            linhas << linha;
            cabe = larg - recuo;
        };
        QStringList palavras = paragrafo.mid(n).split(QLatin1Char(' '));
        palavras[0].prepend(QString(n, QLatin1Char(' ')));
        QString linha;
        for (QString palavra : palavras) {
            const QString tentativa = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
            if (mede(tentativa) <= cabe + kFolga) {
                linha = tentativa;
                continue;
            }
            if (!linha.isEmpty()) {
                fecha(linha);
                linha.clear();
            }
            while (mede(palavra) > cabe + kFolga) {
                const qsizetype k = corteDireto(mede, palavra, cabe);
                fecha(palavra.left(k));
                palavra = palavra.mid(k);
            }
            linha = palavra;
        }
        fecha(linha);
    }
    return linhas;
}

FonteTexto fonte(const char* familia, double tamanho, bool negrito = false, bool italico = false)
{
    FonteTexto f;
    f.familia = QLatin1String(familia);
    f.tamanho = tamanho;
    f.negrito = negrito;
    f.italico = italico;
    return f;
}

QString vezes(const char* pedaco, int n)
{
    return QString::fromUtf8(pedaco).repeated(n);
}

struct CasoQuebra {
    const char* nome;
    FonteTexto fonte;
    double largura;   // mm
    QString texto;
};

class QuebraDePalavras : public ::testing::TestWithParam<CasoQuebra> {};

// The lines, where each starts and where a field is cut are those of the
// straightforward measure, for every text.
TEST_P(QuebraDePalavras, CortaOndeAMedidaDiretaCorta)
{
    const CasoQuebra& c = GetParam();
    MedidorTexto& med = MedidorTexto::instancia();
    const MedeTexto mede = [&](const QString& t) { return med.largura(c.fonte, t); };
    std::vector<double> recuosEsperados;
    std::vector<double> recuos;
    EXPECT_EQ(med.quebra(c.fonte, c.texto, c.largura, &recuos), quebraDireta(mede, c.texto, c.largura, &recuosEsperados));
    EXPECT_EQ(recuos, recuosEsperados);
    EXPECT_EQ(med.quebra(c.fonte, c.texto, c.largura), quebraDireta(mede, c.texto, c.largura, nullptr));

    // A field cut to its width keeps the same start.
    const bool inteiro = mede(c.texto) <= c.largura + kFolga;
    const bool nada = mede(c.texto.left(1)) > c.largura + kFolga;
    EXPECT_EQ(med.recorta(c.fonte, c.texto, c.largura),
              inteiro ? c.texto : nada ? QString() : c.texto.left(corteDireto(mede, c.texto, c.largura)));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, QuebraDePalavras,
    ::testing::Values(
        // the participants of a process typed as one word, in the detail's font
        CasoQuebra{"palavra longa", fonte("Arial", 7), 72.5, vezes("CONSTRUTORA", 400)},
        CasoQuebra{"palavra longa acentuada", fonte("Arial", 7), 72.5, vezes("AÇÃOÉÍÓÚÂÊÔÀÜñçãõ", 300)},
        CasoQuebra{"larguras variadas", fonte("Arial", 8, true), 40, vezes("iiiiWWWW.ll", 500) + vezes("MMm", 700)},
        CasoQuebra{"palavras e palavras longas", fonte("Times New Roman", 10, false, true), 55.3,
                   QStringLiteral("EMPRESA A LTDA ") + vezes("B", 900) + QStringLiteral(" C D ") + vezes("xyz", 400)
                       + QStringLiteral(" FIM")},
        CasoQuebra{"paragrafos recuados", fonte("Arial", 7), 60,
                   QStringLiteral("    ") + vezes("PARTICIPANTE", 90) + QStringLiteral("\r\n\r\n  UM DOIS ")
                       + vezes("TRÊS", 200) + QStringLiteral("\rquatro")},
        CasoQuebra{"brancos seguidos", fonte("Courier New", 9), 30, QStringLiteral("A  B   ") + vezes("C", 300) + "  "},
        CasoQuebra{"largura menor que um caractere", fonte("Arial", 8), 0.4, vezes("MÃE", 120)},
        CasoQuebra{"largura de um caractere", fonte("Arial", 8), 2.0, vezes("Wi", 200)},
        CasoQuebra{"texto curto que cabe", fonte("Arial", 8), 100, QStringLiteral("Tomada de Preços\nnº 12")},
        CasoQuebra{"texto vazio", fonte("Arial", 8), 50, QString()}),
    teste::nomePorTexto([](const CasoQuebra& c) { return c.nome; }));

// Widths of a made-up font, so that what is measured can be counted: each
// character as wide as its code's last digit, plus one, in tenths of a mm.
double larguraInventada(const QString& t)
{
    double w = 0;
    for (QChar ch : t)
        w += (ch.unicode() % 10 + 1) / 10.0;
    return w;
}

struct CasoCusto {
    const char* nome;
    double largura;   // mm
    QString texto;
};

class CustoDaQuebra : public ::testing::TestWithParam<CasoCusto> {};

// A word of any length costs about what the lines it fills cost: the
// characters measured grow with the text, not with its square nor with the
// width of a line times its count, and no text much longer than a line is
// measured at once. Each line is the longest start that fits.
TEST_P(CustoDaQuebra, MedeProporcionalAoTexto)
{
    const QString& texto = GetParam().texto;
    const double largura = GetParam().largura;
    qint64 medidos = 0;
    qsizetype maisLongo = 0;
    const MedeTexto mede = [&](const QString& t) {
        medidos += t.size();
        maisLongo = std::max(maisLongo, t.size());
        return larguraInventada(t);
    };
    const QStringList linhas = QuebraTexto(texto, largura, mede, 64);

    EXPECT_LE(medidos, 8 * texto.size());
    qsizetype linhaMaisLonga = 0;
    for (const QString& l : linhas)
        linhaMaisLonga = std::max(linhaMaisLonga, l.size());
    EXPECT_LE(maisLongo, 4 * std::max<qsizetype>(64, linhaMaisLonga));
    // Nothing lost, every line fits, and a piece of a word is the longest that does.
    EXPECT_EQ(linhas.join(QString()).remove(QLatin1Char(' ')), QString(texto).remove(QLatin1Char(' ')));
    for (qsizetype k = 0; k < linhas.size(); ++k) {
        const QString& l = linhas[k];
        EXPECT_LE(larguraInventada(l), largura + kFolga) << k;
        if (k + 1 < linhas.size() && !l.contains(QLatin1Char(' ')) && texto.contains(l + linhas[k + 1].front()))
            EXPECT_GT(larguraInventada(l + linhas[k + 1].front()), largura + kFolga) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CustoDaQuebra,
    ::testing::Values(CasoCusto{"uma palavra", 12.5, vezes("CONSTRUTORA", 20000)},
                      CasoCusto{"entre palavras", 12.5, QStringLiteral("EMPRESA A LTDA ") + vezes("Bx", 100000)
                                                            + QStringLiteral(" C ") + vezes("Wi", 50000)},
                      // some 3000 characters a line: each line's search starts
                      // from what the line before held, not from nothing
                      CasoCusto{"linha larga", 2000, vezes("CONSTRUTORA", 20000)}),
    teste::nomePorTexto([](const CasoCusto& c) { return c.nome; }));

} // namespace
