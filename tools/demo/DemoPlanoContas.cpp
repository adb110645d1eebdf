// Demo rows of the chart-of-accounts relationship and the hidden parameter
// forms: the group accounts of the court chart already related (the detail
// accounts are left for the automatic relationship), the local sources of
// funds with some court codes, and the chart account of the cash account.
#include "DemoDados.h"

#include <QString>
#include <QVariantList>

namespace {

struct Fonte {
    const char* codigo;
    const char* descricao;
    const char* tipo;
    const char* codigoTce; // empty: not related yet
};

const Fonte kFontes[] = {
    {"0001", "RECURSOS ORDINÁRIOS", "1", "13"},
    {"0002", "RECEITAS DE IMPOSTOS - EDUCAÇÃO", "1", "17"},
    {"0003", "RECEITAS DE IMPOSTOS - SAÚDE", "1", "18"},
    {"0004", "FUNDEB - MAGISTÉRIO", "1", "05"},
    {"0005", "FUNDEB - OUTRAS DESPESAS", "1", ""},
    {"0006", "TRANSFERÊNCIAS DO SUS", "2", "09"},
    {"0007", "TRANSFERÊNCIAS DO FNAS", "2", ""},
    {"0008", "SALÁRIO-EDUCAÇÃO", "2", ""},
    {"0009", "CONVÊNIOS - SAÚDE", "2", ""},
    {"0010", "OUTRAS FONTES", "3", "99"},
};

void preenche(vivez::demo::BancoDemo& banco)
{
    // Group accounts (not posting) carry the court's code already.
    banco.executa(QStringLiteral("UPDATE CONPLA_TCE SET CODIGO_TCE = BALCO "
                                 "WHERE ESCRITURACAO = 'N' AND CODIGO_TCE IS NULL"),
                  {});

    for (const Fonte& f : kFontes) {
        const QString tce = QString::fromLatin1(f.codigoTce);
        banco.executa(QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) "
                                     "SELECT CAST(? AS VARCHAR(4)), CAST(? AS VARCHAR(250)), CAST(? AS VARCHAR(1)), "
                                     "CAST(? AS VARCHAR(4)) FROM RDB$DATABASE "
                                     "WHERE NOT EXISTS (SELECT 1 FROM FONCODIGO WHERE FONCODIGO = ?)"),
                      {QString::fromLatin1(f.codigo), QString::fromUtf8(f.descricao), QString::fromLatin1(f.tipo),
                       tce.isEmpty() ? QVariant() : QVariant(tce), QString::fromLatin1(f.codigo)});
    }

    // The cash account: the chart's cash account and the city hall as two digits.
    banco.executa(QStringLiteral("UPDATE CADCLI SET TCEPICAIXA = '11111010001' WHERE TCEPICAIXA IS NULL"), {});
}

vivez::demo::ParteDemo parte(50, &preenche);

} // namespace
