/*
 * Lays out and fills the signature block that closes an annex: the city over the date in the left
 * third, and in each of the other two thirds a rule over a name over a title. MontaFechamento only
 * places empty labels, and PreencheFechamento later sets the city and the date through the labels'
 * names.
 */
#include "reports/FechamentoAnexo.h"

#include "platform/report/MascaraRelatorio.h"

namespace vivez {

double MontaFechamento(Banda& banda, double y, double largura)
{
    const double coluna = largura / 3;
    const double larg = coluna - 10;
    auto rotulo = [&](const QString& nome, double x, double yy, const QString& texto, bool negrito) {
        Componente& c = banda.adicionaRotulo(nome, x, yy, larg, 4, texto);
        c.fonte.tamanho = 8;
        c.fonte.negrito = negrito;
        c.alinhamento = Alinhamento::Centro;
        c.tamanhoMinimo = 5;   // long names shrink to fit their column
        return &c;
    };
    rotulo(QStringLiteral("cidade"), 5, y + 12, QString(), true);
    rotulo(QStringLiteral("nomedata"), 5, y + 16, QString(), false);
    // The middle column gets signature 2 and the right column gets signature 1. For example, with
    // largura 300, coluna is 100, so nome2 sits at x 105 and nome1 at x 205.
    const int ordem[] = {2, 1};
    for (int i = 0; i < 2; ++i) {
        const double x = (i + 1) * coluna + 5;
        const int n = ordem[i];
        rotulo(QStringLiteral("lblLinha%1").arg(n), x, y + 12, QString(45, QLatin1Char('_')), false);
        rotulo(QStringLiteral("nome%1").arg(n), x, y + 16, QString(), true);
        rotulo(QStringLiteral("cargo%1").arg(n), x, y + 20, QString(), false);
    }
    // The band only grows, so a taller band keeps its height, but the return value is always the
    // 25 this block uses.
    banda.altura = std::max(banda.altura, y + 25);
    return 25;
}

void PreencheFechamento(Relatorio& r, const ClienteRelatorio& cliente, const QDate& hoje)
{
    r.defineTexto(QStringLiteral("cidade"), cliente.cidade);
    r.defineTexto(QStringLiteral("nomedata"), FormataDataMascara(hoje, QStringLiteral("dddddd")));
}

} // namespace vivez
