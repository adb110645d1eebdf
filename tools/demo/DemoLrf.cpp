// Demo rows of the fiscal-responsibility reports: the class of the
// application links (the social-security fund's link is the indirect
// administration's autarchy), the FUNDEB transfers marked as such, and
// personnel commitments of the period's judicial decisions.
#include "DemoDados.h"

namespace vivez::demo {

namespace {

void preenche(BancoDemo& b)
{
    auto x = [&b](const QString& sql) { b.executa(sql, {}); };
    x(QStringLiteral("UPDATE VINCODIGO SET CLASSE = 'D'"));
    x(QStringLiteral("UPDATE VINCODIGO SET CLASSE = 'A', TIPO = 'A' WHERE VINGRUPO = '001' AND VINCODIGO = '006'"));
    x(QStringLiteral("UPDATE RECDIS SET TIPO = 'FU' WHERE CODRE LIKE '1724%' AND TIPO IS NULL"));
    x(QStringLiteral("UPDATE DESPES SET TIPO = 'PE' WHERE CATEC LIKE '3.1.__.91%'"));
}

static ParteDemo parte(45, &preenche);

} // namespace

} // namespace vivez::demo
