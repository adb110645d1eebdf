// Demo rows of the revenue relationship and the budget updates: every revenue
// and extra-budget allocation related to a court code and sent, the revenue
// deductions of the transfers, the level-6 revenue codes, the decrees of the
// budget updates with their kinds; and the court's code lists of budget
// revenue, extra-budget revenue and extra-budget expense.
#include "DemoDados.h"

#include "platform/DataPacket.h"
#include "registrations/ULista.h"

#include <QDate>
#include <stdexcept>

namespace vivez::demo {

namespace {

struct Codigo {
    const char* codigo;
    const char* descricao;
    const char* tipo;   // "S": synthetic account
};

// The budget revenue codes of the demo's allocations (the first eight digits
// of their revenue codes) and of their deductions.
const Codigo kReceitaOrc[] = {
    {"10000000", "RECEITAS CORRENTES", "S"},
    {"11000000", "RECEITA TRIBUTÁRIA", "S"},
    {"11120200", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", "A"},
    {"11120431", "IMPOSTO DE RENDA RETIDO NAS FONTES SOBRE OS RENDIMENTOS DO TRABALHO", "A"},
    {"11120800", "IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS DE BENS IMÓVEIS", "A"},
    {"11130500", "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA", "A"},
    {"12000000", "RECEITA DE CONTRIBUIÇÕES", "S"},
    {"12102901", "CONTRIBUIÇÃO PATRONAL DE SERVIDOR ATIVO CIVIL PARA O RPPS", "A"},
    {"12102907", "CONTRIBUIÇÃO DE SERVIDOR ATIVO CIVIL PARA O RPPS", "A"},
    {"13000000", "RECEITA PATRIMONIAL", "S"},
    {"13210011", "REMUNERAÇÃO DOS INVESTIMENTOS DO RPPS EM RENDA FIXA", "A"},
    {"17000000", "TRANSFERÊNCIAS CORRENTES", "S"},
    {"17210102", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS", "A"},
    {"17213500", "TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO", "A"},
    {"17240100", "TRANSFERÊNCIAS DE RECURSOS DO FUNDEB", "A"},
    {"19000000", "OUTRAS RECEITAS CORRENTES", "S"},
    {"19229900", "OUTRAS RESTITUIÇÕES", "A"},
    {"19990000", "OUTRAS RECEITAS", "A"},
    {"91700000", "DEDUÇÕES DA RECEITA PARA FORMAÇÃO DO FUNDEB", "S"},
    {"91721010", "DEDUÇÃO DA COTA-PARTE DO FPM PARA O FUNDEB", "A"},
    {"91721350", "DEDUÇÃO DO SALÁRIO-EDUCAÇÃO", "A"},
};

void grava(const QString& caminho, const QStringList& colunas, const QList<QVariantList>& linhas)
{
    DataPacket p;
    for (const QString& c : colunas) {
        FieldDef f;
        f.name = c;
        f.type = FieldType::String;
        f.size = 256;
        p.fields.append(f);
    }
    p.rows = linhas;
    try {
        p.saveToFile(caminho, DataPacketFormat::XML);
    } catch (const std::exception&) {
        throw std::runtime_error(("Não foi possível gravar " + caminho).toStdString());
    }
}

void escreveReceitaOrc(const QString& caminho)
{
    QList<QVariantList> l;
    for (const Codigo& c : kReceitaOrc)
        l.append({QString::fromLatin1(c.codigo), QString::fromUtf8(c.descricao), QString::fromLatin1(c.tipo)});
    grava(caminho, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")}, l);
}

// The extra-budget lists as the program writes them from its built-in rows.
void escreveReceitaExt(const QString& caminho) { PacoteEmbutido(ListaReceitaExtra).saveToFile(caminho, DataPacketFormat::XML); }
void escreveDespesaExt(const QString& caminho) { PacoteEmbutido(ListaDespesaExtra).saveToFile(caminho, DataPacketFormat::XML); }

void preenche(BancoDemo& b)
{
    const QVariantList sem;
    const QDate inicio(b.ano, 1, 1), fim(b.ano, 12, 31);

    // The level-6 revenue codes that the allocations reach.
    b.executa(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) "
                             "SELECT A.N6, MAX(A.NOME6), 'S' FROM RECEITA_NIVEL(?, ?) A "
                             "WHERE A.N6 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM RECTAB T WHERE T.CODRE = A.N6) "
                             "GROUP BY A.N6"),
              {inicio, fim});
    // Budget revenue: related to its first eight digits, sent.
    b.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = SUBSTRING(REPLACE(CODRE, '.', '') FROM 1 FOR 8), "
                             "EXP_TCE = 'S' WHERE EXTRA = 'N' AND COD_TCE IS NULL"),
              sem);
    b.executa(QStringLiteral("UPDATE RECDIS SET CONTR_VARIACAO = IIF(MOD(FICHA, 3) = 0, 'S', 'N') "
                             "WHERE CONTR_VARIACAO IS NULL"),
              sem);
    // Extra-budget revenue: withholdings and consignments, with their account.
    b.executa(QStringLiteral(
                  "UPDATE RECDIS SET EXP_TCE = 'S', "
                  "COD_TCE = CASE WHEN CODRE STARTING WITH '9001' OR CODRE STARTING WITH '2188.01.01' THEN '10000069' "
                  "WHEN CODRE STARTING WITH '9002' THEN '10000054' WHEN CODRE STARTING WITH '9003' THEN '10000077' "
                  "WHEN CODRE STARTING WITH '2188.01.02' THEN '10000074' ELSE '10000057' END, "
                  "FICHA_EXTRA = CASE WHEN CODRE STARTING WITH '9001' OR CODRE STARTING WITH '2188.01.01' THEN 1 "
                  "WHEN CODRE STARTING WITH '9002' THEN 2 ELSE FICHA_EXTRA END, "
                  "BALCO_TCE = COALESCE(BALCO_TCE, '218890100') "
                  "WHERE EXTRA = 'S' AND COD_TCE IS NULL"),
              sem);
    // Extra-budget expense: carried-over payables and consignments.
    b.executa(QStringLiteral(
                  "UPDATE DESDIS SET EXP_TCE = 'S', "
                  "COD_TCE = CASE WHEN BALCO STARTING WITH '3211' THEN '20000064' "
                  "WHEN BALCO STARTING WITH '243102' THEN '20000054' WHEN BALCO STARTING WITH '244101' THEN '20000077' "
                  "WHEN BALCO STARTING WITH '2188' OR BALCO STARTING WITH '243101' THEN '20000069' ELSE '20000057' END, "
                  "BALCO_TCE = COALESCE(BALCO_TCE, RPAD(BALCO, 9, '0')) "
                  "WHERE EXTRA = 'S'"),
              sem);

    // Deductions of the city hall's transfers for the education fund: a fifth
    // of the forecast.
    b.executa(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE, VALOR) "
                             "SELECT R.FICHA, '9510.' || REPLACE(R.CODRE, '.', ''), R.CODRE, "
                             "'917' || SUBSTRING(REPLACE(R.CODRE, '.', '') FROM 3 FOR 5), "
                             "CAST(R.TOTOR / 5 AS NUMERIC(15,2)) FROM RECDIS R "
                             "WHERE R.EXTRA = 'N' AND R.EMPRESA = 1 AND R.CODRE IN ('1721.01.02', '1721.35.00')"),
              sem);

    // Budget updates: a few decrees a month, with the kinds of the court
    // (supplementary, special and extraordinary credits, reallocations);
    // half of the decrees name their law, the others take the budget law.
    b.executa(QStringLiteral(
                  "UPDATE DESALD SET "
                  "IE = CASE WHEN IE = 'SU' THEN DECODE(MOD(FICHA, 6), 0, '1', 1, '2', 2, '3', 3, '4', 4, '5', '8') "
                  "WHEN IE = 'RE' THEN IIF(MOD(FICHA, 2) = 0, '1', '9') ELSE IE END, "
                  "DECRETO = CAST(EXTRACT(MONTH FROM DTLAN) * 100 + MOD(FICHA, 4) + 1 AS VARCHAR(20)) "
                  "WHERE DECRETO STARTING WITH 'DEC-'"),
              sem);
    b.executa(QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) "
                             "SELECT D.DECRETO, IIF(MOD(CAST(D.DECRETO AS INTEGER), 2) = 0, NULL, "
                             "'1.6' || LPAD(MOD(CAST(D.DECRETO AS INTEGER), 100), 2, '0')), MIN(D.DTLAN) "
                             "FROM DESALD D WHERE NOT EXISTS (SELECT 1 FROM CADDECRETO C WHERE C.DECRETO = D.DECRETO) "
                             "GROUP BY D.DECRETO"),
              sem);
}

}  // namespace

static ParteDemo parte(70, &preenche);
static ListaTabdefDemo listaReceitaOrc("VIVEZ_RECEITAORC_2013.XML", &escreveReceitaOrc);
static ListaTabdefDemo listaReceitaExt("VIVEZ_RECEITAEXT_2013.XML", &escreveReceitaExt);
static ListaTabdefDemo listaDespesaExt("VIVEZ_DESPESAEXT_2013.XML", &escreveDespesaExt);

}  // namespace vivez::demo
