// Carried-over payables the SAGRES files show in every month: commitments of
// the previous year on the carried-over allocations, with their former unit
// and classification, some liquidated then; in January, March and May some
// are paid (by cheque or in cash, some with withholdings of several kinds and
// their discount payment) and others partly annulled.
#include "DemoDados.h"

#include <QDate>
#include <QHash>

#include <algorithm>

namespace vivez::demo {

namespace {

// Commitment histories, chosen by i % 4; the same text also goes into the liquidation and the
// payment orders.
const char* const kObjetos[] = {
    "FORNECIMENTO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS MUNICIPAIS NO EXERCÍCIO ANTERIOR",
    "PRESTAÇÃO DE SERVIÇOS DE MANUTENÇÃO DA FROTA DE VEÍCULOS DA SECRETARIA DE SAÚDE",
    "AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR DA REDE MUNICIPAL DE ENSINO",
    "EXECUÇÃO DE SERVIÇOS DE PAVIMENTAÇÃO EM PARALELEPÍPEDO DE RUAS DO BAIRRO SÃO JOSÉ",
};
// Picked by i % 5 against the i % 4 of the kinds below, so each pairing of bidding kind and
// commitment kind comes back only every 20 allocations.
const char* const kLicitacoes[] = {"PREGÃO PRESENCIAL", "CONVITE", "DISPENSA", "TOMADA DE PREÇOS", "INEXIGIBILIDADE"};
const char* const kTipos[] = {"OR", "ES", "GL", "EX"};

// First column of the first row as an int; an empty result gives an invalid QVariant and so 0.
int maior(BancoDemo& b, const char* sql)
{
    return b.consulta(QString::fromLatin1(sql), {}).value(0).value(0).toInt();
}

// Cents as the text of a NUMERIC(15,2) value.
QString reais(qint64 centavos)
{
    // The sign is split off so it comes out once in front, e.g. -5 cents gives "-0.05" rather than
    // a minus on each part.
    const qint64 absoluto = centavos < 0 ? -centavos : centavos;
    return QStringLiteral("%1%2.%3")
        .arg(centavos < 0 ? QStringLiteral("-") : QString())
        .arg(absoluto / 100)
        .arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

// Adds one commitment of the previous year for each carried-over allocation, and each new row
// continues the key counters read below.
void preenche(BancoDemo& b)
{
    const int ano = b.ano;
    // Every counter starts at the current maximum (0 on an empty table) and is pre-incremented, so
    // new keys follow the rows of earlier parts.
    int pkemp = maior(b, "SELECT COALESCE(MAX(PKEMP), 0) FROM DESPES");
    int ordpg = maior(b, "SELECT COALESCE(MAX(ORDPG), 0) FROM ORDPAG");
    int rateio = maior(b, "SELECT COALESCE(MAX(ID), 0) FROM RATEIO_PAGAMENTO");
    int receita = maior(b, "SELECT COALESCE(MAX(ID), 0) FROM RECEIT");
    // Supplier codes are spread over 1..fornecedores; the std::max at their use keeps the modulo
    // defined when there are none.
    const int fornecedores = maior(b, "SELECT COUNT(*) FROM DESFOR");
    // Payment-order sequences are numbered per entity, so each entity continues from its own
    // highest ORDPGSEQ.
    QHash<int, int> seqOrdem;
    for (const QVariantList& l : b.consulta(QStringLiteral("SELECT EMPRESA, MAX(ORDPGSEQ) FROM ORDPAG GROUP BY EMPRESA"), {}))
        seqOrdem.insert(l.value(0).toInt(), l.value(1).toInt());

    // The former classification of a unit: that of its first budget allocation.
    QHash<QString, QStringList> classificacao;
    // Fallback for units with no budget allocation of their own; it stays empty only when the
    // query returns no rows.
    QStringList primeira;
    for (const QVariantList& l :
         b.consulta(QStringLiteral("SELECT CODLO, FUNCAO || '.' || SUBFUNCAO || '.' || PROGRAMA || '.' || PROJATIV, "
                                   "CATEGORIA || '.' || GRUPO || '.' || MODALIDADE || '.' || ELEMENTO FROM DESDIS "
                                   "WHERE EXTRA = 'N' AND FUNCAO IS NOT NULL AND PROJATIV IS NOT NULL ORDER BY FICHA"),
                    {})) {
        // Program classification and economic category; the element gets ".01" appended when it is
        // written as CATEC_ANT.
        const QStringList c{l.value(1).toString(), l.value(2).toString()};
        if (primeira.isEmpty())
            primeira = c;
        // Because the rows come in FICHA order, keeping only the first entry gives each unit its
        // lowest allocation.
        if (!classificacao.contains(l.value(0).toString()))
            classificacao.insert(l.value(0).toString(), c);
    }
    // A bank account and the cash account of each entity.
    QHash<int, QString> banco, caixa;
    for (const QVariantList& l : b.consulta(QStringLiteral("SELECT CONTA, EMPRESA, BALCO FROM DESCON ORDER BY CONTA"), {})) {
        // Accounts whose BALCO starts with 3111 count as cash; for each entity the first account
        // in CONTA order is kept.
        QHash<int, QString>& destino = l.value(2).toString().startsWith(QLatin1String("3111")) ? caixa : banco;
        if (!destino.contains(l.value(1).toInt()))
            destino.insert(l.value(1).toInt(), l.value(0).toString());
    }
    // The withholding revenue allocations of each entity, by kind.
    QHash<QString, int> retencao;
    for (const QVariantList& l :
         b.consulta(QStringLiteral("SELECT FICHA, EMPRESA, SUBSTRING(CODRE FROM 1 FOR 7) FROM RECDIS WHERE CODRE LIKE "
                                   "'1113.05%' OR CODRE LIKE '1112.04%' OR CODRE LIKE '2188.01.01%' ORDER BY FICHA"),
                    {})) {
        // Key "entity|first seven characters of CODRE", e.g. entity 2 with 2188.01.01 gives
        // "2|2188.01". The lookups in the payment branch build the same keys.
        const QString chave = l.value(1).toString() + QLatin1Char('|') + l.value(2).toString();
        if (!retencao.contains(chave))
            retencao.insert(chave, l.value(0).toInt());
    }

    const QList<QVariantList> alocacoes = b.consulta(
        QStringLiteral("SELECT FICHA, EMPRESA, CODLO, VINGRUPO, VINCODIGO FROM DESDIS WHERE BALCO LIKE '3211%' "
                       "ORDER BY FICHA"),
        {});
    int i = 0;
    for (const QVariantList& a : alocacoes) {
        const int ficha = a.value(0).toInt();
        const int empresa = a.value(1).toInt();
        const QString unidade = a.value(2).toString();
        // Empty only when no budget allocation qualified at all, and then no carried-over
        // commitment is written.
        const QStringList c = classificacao.value(unidade, primeira);
        if (c.isEmpty())
            return;
        // Paid (0 to 2) or annulled in part (3 to 5) in January, March or May.
        const int tipo = i % 6;
        const int mes = tipo % 3 == 0 ? 1 : tipo % 3 == 1 ? 3 : 5;
        const bool liquidado = tipo < 3;
        // Months 3 to 11 and days 1 to 27 of the previous year, so every combination is a valid
        // date.
        const QDate data(ano - 1, 3 + i % 9, 1 + i % 27);
        // Cents from 500.00 to 9499.99 reais. The modulo binds to the product: i = 2 gives 50000 +
        // 15838 = 65838, which is 658.38.
        const qint64 valor = 50000 + qint64(i) * 7919 % 900000;
        const QString historico = QString::fromUtf8(kObjetos[i % 4]);
        const int codif = 1 + i * 37 % std::max(fornecedores, 1);
        const int pk = ++pkemp;
        // Valid exactly when liquidado is true, so every liquidated commitment below is also paid,
        // on a day from 5 to 24.
        QDate pagamento;
        if (liquidado)
            pagamento = QDate(ano, mes, 5 + i % 20);

        // NEMPG repeats PKEMP. An unpaid commitment has VAPAG 0 and a null DTPAG, and a liquidated
        // one has DTLIQ 15 days after issue.
        b.executa(QStringLiteral(
                      "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, DTPAG, DTLIQ, SUBEM, REFORCO, "
                      "TPEM, LICIT, PROCLIC, PRODU, DOCUM, VINGRUPO, VINCODIGO, CODLO_ANT, CFPRO_ANT, CATEC_ANT, ANO_RESTO) "
                      "VALUES (?, ?, ?, ?, ?, CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), ?, ?, 1, 'N', ?, ?, ?, "
                      "?, ?, ?, ?, ?, ?, ?, ?)"),
                  {pk, pk, ficha, codif, data, reais(valor), reais(pagamento.isValid() ? valor : 0),
                   pagamento.isValid() ? QVariant(pagamento) : QVariant(),
                   liquidado ? QVariant(data.addDays(15)) : QVariant(), QString::fromLatin1(kTipos[i % 4]),
                   QString::fromUtf8(kLicitacoes[i % 5]),
                   QStringLiteral("%1/%2").arg(i % 90 + 1, 3, 10, QLatin1Char('0')).arg(ano - 1), historico,
                   QStringLiteral("NF %1").arg(7000 + i), a.value(3), a.value(4), unidade, c.at(0),
                   c.at(1) + QStringLiteral(".01"), ano - 1});
        // A single liquidation, number 1, which the payment splits refer to through NUMSUB 1.
        if (liquidado)
            b.executa(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG, DOC, PRODU) "
                                     "VALUES (?, 1, ?, CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), ?, ?, ?)"),
                      {pk, data.addDays(15), reais(valor), reais(pagamento.isValid() ? valor : 0),
                       pagamento.isValid() ? QVariant(pagamento) : QVariant(), QStringLiteral("NF %1").arg(7000 + i),
                       historico});

        if (pagamento.isValid()) {
            // Half the payments withhold ISS and income tax (or a
            // consignment where the entity collects no ISS): the cheque pays
            // the rest, a discount payment of its own order the withheld
            // amounts; the other half are paid in cash where the entity has
            // a cash account.
            const bool retem = (i / 6) % 2 == 0;
            // Blocks of six allocations alternate. i from 0 to 5 withhold, and i from 6 to 11 pay
            // in cash when the entity has a cash account; otherwise they use the bank with nothing
            // withheld.
            const bool emCaixa = (i / 6) % 2 == 1 && caixa.contains(empresa);
            const QString conta = emCaixa ? caixa.value(empresa) : banco.value(empresa);
            QList<QPair<int, qint64>> retidos;
            if (retem) {
                // A missing kind gives 0, which the tests read as absent. ISS wins over the
                // consignment.
                const int iss = retencao.value(QString::number(empresa) + QStringLiteral("|1113.05"));
                const int outra = retencao.value(QString::number(empresa) + QStringLiteral("|2188.01"));
                const int irrf = retencao.value(QString::number(empresa) + QStringLiteral("|1112.04"));
                // For 65838 cents, 5% is 3291 and 1.5% is 987 after integer division, so the
                // cheque pays 61560.
                if (iss || outra)
                    retidos.append({iss ? iss : outra, valor * 5 / 100});
                if (irrf)
                    retidos.append({irrf, valor * 15 / 1000});
            }
            qint64 retido = 0;
            for (const auto& r : std::as_const(retidos))
                retido += r.second;
            // Each call advances the entity's sequence and the global ORDPG and returns the new
            // order number. It runs once for the payment and once more for the discount.
            const auto ordem = [&](const QString& texto) {
                const int seq = seqOrdem.value(empresa) + 1;
                seqOrdem.insert(empresa, seq);
                b.executa(QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, CODIF, PRODU) "
                                         "VALUES (?, ?, ?, 'S', ?, ?, ?)"),
                          {++ordpg, seq, empresa, pagamento, codif, texto + historico});
                return ordpg;
            };
            ordem(QStringLiteral("PAGAMENTO DE RESTOS A PAGAR - "));
            const QString insereRateio = QStringLiteral(
                "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, VINGRUPO, "
                "VINCODIGO, DTLAN, CHEQN, ITEM, VALOR, DESCO, ANULA) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, "
                "CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), 0)");
            // The bank movement takes the split's ID, so the two rows can be matched by ID.
            const int cheque = ++rateio;
            // The split records the net amount in VALOR and the withheld total in DESCO. CHEQN is
            // "CAIXA" for cash, otherwise 200000 plus the order number.
            b.executa(insereRateio, {cheque, ordpg, empresa, pk, pk, ficha, codif, conta, a.value(3), a.value(4),
                                     pagamento, emCaixa ? QStringLiteral("CAIXA") : QString::number(200000 + ordpg),
                                     QStringLiteral("1"), reais(valor - retido), reais(retido)});
            b.executa(QStringLiteral("INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) "
                                     "VALUES (?, ?, ?, 0, CAST(? AS NUMERIC(15,2)))"),
                      {cheque, conta, pagamento, reais(valor - retido)});
            if (retido > 0) {
                // The discount order gets its own split, item 2 and cheque "DESCONTO", carrying
                // the withheld total at zero discount.
                const int desconto = ordem(QStringLiteral("RETENÇÕES DE RESTOS A PAGAR - "));
                b.executa(insereRateio, {++rateio, desconto, empresa, pk, pk, ficha, codif, conta, a.value(3), a.value(4),
                                         pagamento, QStringLiteral("DESCONTO"), QStringLiteral("2"), reais(retido),
                                         reais(0)});
                for (const auto& r : std::as_const(retidos)) {
                    // One revenue entry per withheld kind, on that kind's allocation. The same
                    // counter serves as ID and entry number.
                    ++receita;
                    b.executa(QStringLiteral(
                                  "INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTREC, DTLAN, NLANC, HISTO, VAREC, CONTA) "
                                  "VALUES (?, ?, ?, 1, ?, ?, ?, ?, CAST(? AS NUMERIC(15,2)), ?)"),
                              {receita, r.first, pk, pagamento, pagamento, receita,
                               QStringLiteral("RETENÇÃO DO EMPENHO %1 DE RESTOS A PAGAR").arg(pk), reais(r.second),
                               conta});
                }
            }
        } else {
            // A fifth of what is left is annulled.
            const QDate anulacao(ano, mes, 8 + i % 20);
            // The annulment points back through PKEMPA and takes off a fifth, e.g. 65838 / 5 =
            // 13167, giving "-131.67".
            b.executa(QStringLiteral(
                          "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, REFORCO, TPEM, "
                          "PRODU, VINGRUPO, VINCODIGO, CODLO_ANT, CFPRO_ANT, CATEC_ANT, ANO_RESTO) "
                          "VALUES (?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC(15,2)), 0, 'N', ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {++pkemp, pk, pk, ficha, codif, anulacao, reais(-(valor / 5)), QString::fromLatin1(kTipos[i % 4]),
                       QStringLiteral("ANULAÇÃO PARCIAL DO EMPENHO %1 DE RESTOS A PAGAR POR SERVIÇO NÃO EXECUTADO").arg(pk),
                       a.value(3), a.value(4), unidade, c.at(0), c.at(1) + QStringLiteral(".01"), ano - 1});
        }
        // Incremented at the end of every pass, so all the i-based choices in the next pass refer
        // to the next allocation.
        ++i;
    }
}

// Registers preenche as a demo part numbered 130. The other SAGRES parts use 70 and 75.
static ParteDemo parte(130, &preenche);

} // namespace

} // namespace vivez::demo
