// What the commitment files of the SAGRES run show in the demo: works that
// some construction commitments belong to, reinforcements of the estimated
// and global commitments and partial annulments of commitments not yet
// liquidated, spread over every month, and the court's sub-element list.
#include "DemoDados.h"

#include "platform/DataPacket.h"

#include <QDate>

namespace vivez::demo {

namespace {

struct SubElemento {
    const char* elemento;
    const char* sub;
    const char* descricao;
};

// The sub-elements of the demo's expense elements; every element has its
// "999" (others).
const SubElemento kSubElementos[] = {
    {"01", "001", "PROVENTOS - APOSENTADORIA"},
    {"03", "001", "PENSÕES PREVIDENCIÁRIAS"},
    {"11", "001", "VENCIMENTOS E SALÁRIOS"},
    {"11", "002", "ADICIONAL NOTURNO"},
    {"13", "001", "CONTRIBUIÇÃO PATRONAL AO INSS"},
    {"14", "001", "DIÁRIAS NO PAÍS"},
    {"30", "001", "COMBUSTÍVEIS E LUBRIFICANTES AUTOMOTIVOS"},
    {"30", "002", "GÊNEROS DE ALIMENTAÇÃO"},
    {"30", "007", "MATERIAL DE EXPEDIENTE"},
    {"33", "001", "PASSAGENS PARA O PAÍS"},
    {"36", "001", "SERVIÇOS TÉCNICOS PROFISSIONAIS"},
    {"39", "001", "LOCAÇÃO DE MÁQUINAS E EQUIPAMENTOS"},
    {"39", "002", "MANUTENÇÃO E CONSERVAÇÃO DE BENS IMÓVEIS"},
    {"51", "001", "OBRAS CONTRATADAS"},
    {"52", "001", "EQUIPAMENTOS DE PROCESSAMENTO DE DADOS"},
};
const char* const kElementos[] = {"01", "03", "11", "13", "14", "30", "33", "36", "39", "51", "52"};

void escreveSubElementos(const QString& caminho)
{
    DataPacket p;
    for (const char* campo : {"ELEMENTO", "SUB", "CODIGO", "DESCRICAO"}) {
        FieldDef f;
        f.name = QLatin1String(campo);
        f.type = FieldType::String;
        f.size = 256;
        p.fields.append(f);
    }
    const auto linha = [&p](const QString& elemento, const QString& sub, const QString& descricao) {
        p.rows.append(QVariantList{elemento, sub, elemento + sub, descricao});
    };
    for (const SubElemento& s : kSubElementos)
        linha(QLatin1String(s.elemento), QLatin1String(s.sub), QString::fromUtf8(s.descricao));
    for (const char* e : kElementos)
        linha(QLatin1String(e), QStringLiteral("999"), QStringLiteral("OUTROS"));
    p.saveToFile(caminho, DataPacketFormat::XML);
}

int maior(BancoDemo& b, const QString& sql)
{
    const auto l = b.consulta(sql, {});
    return l.isEmpty() ? 0 : l.first().value(0).toInt();
}

void preenche(BancoDemo& b)
{
    const QVariantList sem;
    // Works of the city hall, and the construction commitments that belong to one.
    const char* const obras[] = {
        "PAVIMENTAÇÃO DAS RUAS DO BAIRRO CENTRAL", "CONSTRUÇÃO DA ESCOLA MUNICIPAL DO SÍTIO CAJUEIRO",
        "REFORMA DO MERCADO PÚBLICO", "AMPLIAÇÃO DO POSTO DE SAÚDE DA VILA NOVA",
        "CONSTRUÇÃO DE QUADRA POLIESPORTIVA",
    };
    const int nObras = 5 * b.escala;
    for (int i = 1; i <= nObras; ++i)
        b.executa(QStringLiteral("INSERT INTO CADOBRA (SEQUENCIAL, DESCRICAO, EMPRESA, DTINICIO, VALOR) "
                                 "VALUES (?, ?, 1, ?, ?)"),
                  {i, QString::fromUtf8(obras[(i - 1) % 5]) + QStringLiteral(" - LOTE %1").arg((i - 1) / 5 + 1),
                   QDate(b.ano, 1 + (i - 1) % 12, 10), QStringLiteral("%1.00").arg(150000 + i * 1000)});
    b.executa(QStringLiteral("UPDATE DESPES SET CODOBRA = MOD(PKEMP, ?) + 1 "
                             "WHERE ELEMENTO = '51' AND PKEMPA IS NULL AND MOD(PKEMP, 3) = 0"),
              {nObras});

    // Some commitments of consumables and services name their sub-element.
    b.executa(QStringLiteral("UPDATE DESPES SET DESDOBRO = CASE MOD(PKEMP, 3) WHEN 0 THEN '02' WHEN 1 THEN '07' "
                             "ELSE '01' END WHERE ELEMENTO = '30' AND PKEMPA IS NULL"),
              sem);
    b.executa(QStringLiteral("UPDATE DESPES SET DESDOBRO = '02' WHERE ELEMENTO IN ('11', '39') AND PKEMPA IS NULL "
                             "AND MOD(PKEMP, 4) = 0"),
              sem);
    // The court asks for a history of at least fifty characters.
    b.executa(QStringLiteral("UPDATE DESPES SET PRODU = PRODU || ' - PAGAMENTO REFERENTE A COMPETÊNCIA DO MÊS' "
                             "WHERE CHAR_LENGTH(PRODU) < 50 AND PKEMPA IS NULL"),
              sem);

    // Reinforcements of estimated and global commitments, a few days later in
    // the same month.
    int pkemp = maior(b, QStringLiteral("SELECT MAX(PKEMP) FROM DESPES"));
    b.executa(QStringLiteral(
                  "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, REFORCO, TPEM, "
                  "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, PRODU) "
                  "SELECT CAST(? AS INTEGER) + ROW_NUMBER() OVER (ORDER BY P.PKEMP), P.PKEMP, P.NEMPG, P.FICHA, "
                  "P.CODIF, DATEADD(3 DAY TO P.DATAE), CAST(P.VADEM / 10 AS NUMERIC(15,2)), 0, 'S', P.TPEM, "
                  "P.CATEGORIA, P.GRUPO, P.MODALIDADE, P.ELEMENTO, P.DESDOBRO, P.VINGRUPO, P.VINCODIGO, "
                  "'REFORÇO DO EMPENHO ' || P.NEMPG || ' PARA COBERTURA DAS DESPESAS ATÉ O FINAL DO CONTRATO' "
                  "FROM DESPES P WHERE P.PKEMPA IS NULL AND P.TPEM IN ('ES', 'GL') AND P.DATAE >= ? "
                  "AND EXTRACT(DAY FROM P.DATAE) <= 25 "
                  "AND NOT EXISTS (SELECT 1 FROM DESPES X WHERE X.PKEMPA = P.PKEMP)"),
              {pkemp, QDate(b.ano, 1, 1)});

    // Partial annulments of commitments not liquidated (nor annulled or
    // reinforced), some days after the commitment in the same month.
    pkemp = maior(b, QStringLiteral("SELECT MAX(PKEMP) FROM DESPES"));
    b.executa(QStringLiteral(
                  "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, REFORCO, TPEM, "
                  "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, PRODU) "
                  "SELECT CAST(? AS INTEGER) + ROW_NUMBER() OVER (ORDER BY P.PKEMP), P.PKEMP, P.NEMPG, P.FICHA, "
                  "P.CODIF, DATEADD(4 DAY TO P.DATAE), -CAST(P.VADEM / 4 AS NUMERIC(15,2)), 0, 'N', P.TPEM, "
                  "P.CATEGORIA, P.GRUPO, P.MODALIDADE, P.ELEMENTO, P.DESDOBRO, P.VINGRUPO, P.VINCODIGO, "
                  "'ANULAÇÃO PARCIAL DO EMPENHO ' || P.NEMPG || ' - SALDO NÃO UTILIZADO' "
                  "FROM DESPES P WHERE P.PKEMPA IS NULL AND P.DTLIQ IS NULL AND P.DATAE >= ? "
                  "AND EXTRACT(DAY FROM P.DATAE) <= 24 AND MOD(P.PKEMP, 2) = 1 "
                  "AND NOT EXISTS (SELECT 1 FROM DESPES X WHERE X.PKEMPA = P.PKEMP)"),
              {pkemp, QDate(b.ano, 1, 1)});
}

ParteDemo parte(70, &preenche);
ListaTribunalDemo lista("VIVEZ_SUBELEMDESP_2012.XML", &escreveSubElementos);

} // namespace

} // namespace vivez::demo
