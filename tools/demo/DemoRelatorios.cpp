// Demo rows of the monthly annexes and the social-security fund reports:
// signatories, names of powers, organs, functions, groups and categories,
// the revenue classification by level with collections and goals, credit
// changes, the fund's own allocations, extra-budget accounts and the
// accounting entries on the entities' six-digit chart.
#include "DemoDados.h"

#include <QDate>

namespace vivez::demo {

namespace {

// Fills the tables behind the monthly annexes and the social-security fund reports of one year's
// database, all through the BancoDemo callbacks, so it needs the accounting base's entities,
// units, allocations and accounts already in. The steps keep a fixed order because later ones read
// earlier rows: the function names feed the chart's expense accounts, the new revenue allocations
// get collections, and those collections and the payments feed the CONDIA entries, each taking its
// title from the chart inserted just before. New keys of RECDIS, DESDIS and DESPES continue after
// the current maxima, and amounts scale with b.escala.
void preenche(BancoDemo& b)
{
    const int ano = b.ano;
    // Runs a statement, with no positional values unless some are given.
    auto x = [&b](const QString& sql, const QVariantList& v = {}) { b.executa(sql, v); };
    // Reads the first column of the first row as an int; an empty result or a NULL (MAX over an
    // empty table) gives 0, so keys built with ++ start at 1.
    auto maior = [&b](const QString& sql) { return b.consulta(sql, {}).value(0).value(0).toInt(); };

    // No WHERE clause, so every CADCLI row gets these signatories.
    x(QStringLiteral("UPDATE CADCLI SET CONN = 'MARIA DAS GRAÇAS CAVALCANTI', CON = 'CONTADORA - CRC/PE 012345/O-1', "
                     "PREN = 'JOSÉ ANTÔNIO DE ALBUQUERQUE', PRE = 'PREFEITO', "
                     "TESN = 'FRANCISCO PEREIRA DE MELO', TES = 'SECRETÁRIO DE FINANÇAS'"));

    // Names of powers, organs, functions, groups, categories, link groups.
    x(QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES (1, 'PODER LEGISLATIVO')"));
    // Codes 1 and 2 are the values the UPDATE below copies from the units into DESDIS.PODER.
    x(QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES (2, 'PODER EXECUTIVO')"));
    // Each allocation takes the power of its unit (matched by CODLO); rows that already have a
    // power keep it.
    x(QStringLiteral("UPDATE DESDIS D SET PODER = (SELECT U.PODER FROM TABUNIDADE U WHERE U.CODLO = D.CODLO) "
                     "WHERE PODER IS NULL"));
    // One organ per (PODER, ORGAO) pair: the NOT EXISTS keeps only the rows of the lowest entity
    // using that pair, and DISTINCT merges that entity's many allocations. If organ 02 is used by
    // entities 1 and 3, it is named after entity 1. Names are cut to 60 characters.
    x(QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO, NOME) SELECT DISTINCT D.PODER, D.ORGAO, "
                     "SUBSTRING('ÓRGÃO ' || D.ORGAO || ' - ' || E.NOME FROM 1 FOR 60) FROM DESDIS D INNER JOIN TABEMPRESA E "
                     "ON E.EMPRESA = D.EMPRESA WHERE D.PODER IS NOT NULL AND D.ORGAO IS NOT NULL "
                     "AND NOT EXISTS (SELECT 1 FROM DESDIS D2 WHERE D2.PODER = D.PODER AND D2.ORGAO = D.ORGAO "
                     "AND D2.EMPRESA < D.EMPRESA)"));
    // Index i holds function code i + 1; index 8 is the "09" used by the fund's payroll
    // allocations below.
    const char* const funcoes[] = {
        "LEGISLATIVA", "JUDICIÁRIA", "ESSENCIAL À JUSTIÇA", "ADMINISTRAÇÃO", "DEFESA NACIONAL", "SEGURANÇA PÚBLICA",
        "RELAÇÕES EXTERIORES", "ASSISTÊNCIA SOCIAL", "PREVIDÊNCIA SOCIAL", "SAÚDE", "TRABALHO", "EDUCAÇÃO",
        "CULTURA", "DIREITOS DA CIDADANIA", "URBANISMO", "HABITAÇÃO", "SANEAMENTO", "GESTÃO AMBIENTAL",
        "CIÊNCIA E TECNOLOGIA", "AGRICULTURA", "ORGANIZAÇÃO AGRÁRIA", "INDÚSTRIA", "COMÉRCIO E SERVIÇOS",
        "COMUNICAÇÕES", "ENERGIA", "TRANSPORTE", "DESPORTO E LAZER", "ENCARGOS ESPECIAIS"};
    // The count 28 must match the array; codes are zero-padded to two digits, so i = 0 gives "01".
    // The chart loop further down relies on these same 28 codes.
    for (int i = 0; i < 28; ++i)
        x(QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES (?, ?)"),
          {QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), QString::fromUtf8(funcoes[i])});
    // Group codes are "1" to "6" with no padding; the count 6 in the loop must match the array.
    const char* const grupos[] = {"PESSOAL E ENCARGOS SOCIAIS", "JUROS E ENCARGOS DA DÍVIDA", "OUTRAS DESPESAS CORRENTES",
                                  "INVESTIMENTOS", "INVERSÕES FINANCEIRAS", "AMORTIZAÇÃO DA DÍVIDA"};
    for (int i = 0; i < 6; ++i)
        x(QStringLiteral("INSERT INTO TABGRUPO (GRUPO, NOME) VALUES (?, ?)"),
          {QString::number(i + 1), QString::fromUtf8(grupos[i])});
    const char* const categorias[][2] = {
        {"3.0.00.00", "DESPESAS CORRENTES"}, {"3.1.00.00", "PESSOAL E ENCARGOS SOCIAIS"},
        {"3.1.90.01", "APOSENTADORIAS E REFORMAS"}, {"3.1.90.03", "PENSÕES"},
        {"3.1.90.11", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL"}, {"3.1.90.13", "OBRIGAÇÕES PATRONAIS"},
        {"3.3.00.00", "OUTRAS DESPESAS CORRENTES"}, {"3.3.90.14", "DIÁRIAS - CIVIL"},
        {"3.3.90.30", "MATERIAL DE CONSUMO"}, {"3.3.90.33", "PASSAGENS E DESPESAS COM LOCOMOÇÃO"},
        {"3.3.90.36", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA FÍSICA"},
        {"3.3.90.39", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA"}, {"4.0.00.00", "DESPESAS DE CAPITAL"},
        {"4.4.90.51", "OBRAS E INSTALAÇÕES"}, {"4.4.90.52", "EQUIPAMENTOS E MATERIAL PERMANENTE"},
        {"4.5.00.00", "INVERSÕES FINANCEIRAS"}, {"4.5.90.63", "AQUISIÇÃO DE TÍTULOS DE CRÉDITO"}};
    for (const auto& c : categorias)
        x(QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES (?, ?)"),
          {QLatin1String(c[0]), QString::fromUtf8(c[1])});
    // The only link group inserted; every allocation this function creates uses VINGRUPO '001'.
    x(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'RECURSOS VINCULADOS')"));

    // The revenue classification, level by level.
    const char* const classificacao[][2] = {
        {"1000.00.00.00", "RECEITAS CORRENTES"}, {"1100.00.00.00", "RECEITA TRIBUTÁRIA"},
        {"1110.00.00.00", "IMPOSTOS"}, {"1112.00.00.00", "IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA"},
        {"1113.00.00.00", "IMPOSTOS SOBRE A PRODUÇÃO E A CIRCULAÇÃO"},
        {"1200.00.00.00", "RECEITA DE CONTRIBUIÇÕES"}, {"1210.00.00.00", "CONTRIBUIÇÕES SOCIAIS"},
        {"1210.29.00.00", "CONTRIBUIÇÃO PARA O REGIME PRÓPRIO DE PREVIDÊNCIA"},
        {"1210.29.01.00", "CONTRIBUIÇÃO PATRONAL - SERVIDOR ATIVO CIVIL"},
        {"1210.29.07.00", "CONTRIBUIÇÃO DO SERVIDOR ATIVO CIVIL"},
        {"1300.00.00.00", "RECEITA PATRIMONIAL"}, {"1320.00.00.00", "RECEITAS DE VALORES MOBILIÁRIOS"},
        {"1321.00.00.00", "JUROS DE TÍTULOS DE RENDA"}, {"1321.00.11.00", "REMUNERAÇÃO DOS RECURSOS DO RPPS"},
        {"1700.00.00.00", "TRANSFERÊNCIAS CORRENTES"}, {"1720.00.00.00", "TRANSFERÊNCIAS INTERGOVERNAMENTAIS"},
        {"1721.00.00.00", "TRANSFERÊNCIAS DA UNIÃO"}, {"1721.01.00.00", "PARTICIPAÇÃO NA RECEITA DA UNIÃO"},
        {"1721.35.00.00", "TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO"}, {"1724.00.00.00", "TRANSFERÊNCIAS MULTIGOVERNAMENTAIS"},
        {"1900.00.00.00", "OUTRAS RECEITAS CORRENTES"}, {"1920.00.00.00", "INDENIZAÇÕES E RESTITUIÇÕES"},
        {"1922.00.00.00", "RESTITUIÇÕES"}, {"1922.99.00.00", "OUTRAS RESTITUIÇÕES"},
        {"1990.00.00.00", "RECEITAS DIVERSAS"}, {"1999.00.00.00", "OUTRAS RECEITAS"},
        {"9001.00.00.00", "INSS RETIDO NA FONTE"}, {"9002.00.00.00", "IRRF RETIDO NA FONTE"},
        {"9003.00.00.00", "CONSIGNAÇÕES BANCÁRIAS"},
    };
    // The fund's allocations below use the 1210, 1321 and 1922 codes, and the extra-budget
    // allocations use 9001 to 9003.
    for (const auto& c : classificacao)
        x(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES (?, ?, 'S')"),
          {QLatin1String(c[0]), QString::fromUtf8(c[1])});

    // The fund's own revenue allocations, and extra-budget revenue allocations.
    int ficha = maior(QStringLiteral("SELECT MAX(FICHA) FROM RECDIS"));
    // Forecasts in whole units, times escala: with escala 25 the employer contribution becomes
    // 22,500,000. Entity 4 gets type 'PR' and link 001/006, which DemoLrf marks as the autarchy's
    // link.
    const char* const doFundo[][2] = {{"1210.29.01.00", "900000"}, {"1210.29.07.00", "600000"},
                                      {"1321.00.11.00", "150000"}, {"1922.99.00.00", "20000"}};
    for (const auto& r : doFundo)
        x(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, TIPO, VINGRUPO, VINCODIGO) "
                         "VALUES (?, 4, ?, 'N', ?, 'PR', '001', '006')"),
          {++ficha, QLatin1String(r[0]), QString::fromLatin1(r[1]).toLongLong() * b.escala});
    // Three extra-budget allocations of entity 1: e = 1 gives code 9001.00.00.00. The entry step
    // maps codes 9001, 9002 and 9003 to the payable accounts.
    for (int e = 1; e <= 3; ++e)
        x(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, VINGRUPO, VINCODIGO) "
                         "VALUES (?, 1, ?, 'S', 0, '001', '001')"),
          {++ficha, QStringLiteral("900%1.00.00.00").arg(e)});

    // Collections: twice a month for every allocation, from 2 January on.
    const auto fichas = b.consulta(QStringLiteral("SELECT FICHA, COALESCE(TOTOR, 0), EXTRA FROM RECDIS ORDER BY FICHA"), {});
    // Collection IDs are counted from 1, 24 per allocation, in FICHA order.
    int id = 0;
    for (const QVariantList& f : fichas) {
        const int fi = f.value(0).toInt();
        const qint64 total = f.value(1).toLongLong();
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia : {10, 20}) {
                // Extra-budget allocations have no forecast, so each collection is a spread value
                // of 150,000 to 239,999 cents times escala. For fi = 100, month 1, day 10:
                // (792,000 + 131 + 10) mod 90,000 = 72,041, giving 2,220.41. Budget ones take a
                // 24th of the forecast in cents, times a factor of 85 to 114 percent. For TOTOR
                // 900,000 with fi = 1, month 1, day 10, the factor is 85 + 58 mod 30 = 113, so
                // 3,750,000 × 113 / 100 = 4,237,500 cents.
                const qint64 centavos = f.value(2).toString() == QLatin1String("S")
                                            ? (150000 + (fi * 7919 + mes * 131 + dia) % 90000) * b.escala
                                            : total * 100 / 24 * (85 + (fi * 31 + mes * 17 + dia) % 30) / 100;
                // The amount goes in as text with two decimals: 4,237,500 cents becomes
                // "42375.00".
                x(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (?, ?, ?, ?)"),
                  {++id, fi, QDate(ano, mes, dia), QString::number(double(centavos) / 100.0, 'f', 2)});
            }
    }

    // Collection goals: the forecast by level-1 and level-2 code and by each
    // allocation's code, spread evenly over the months.
    x(QStringLiteral(
        "INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, "
        "VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) "
        "SELECT A.N, SUM(A.T), SUM(A.T) / 12, SUM(A.T) / 12, SUM(A.T) / 12, SUM(A.T) / 12, SUM(A.T) / 12, "
        "SUM(A.T) / 12, SUM(A.T) / 12, SUM(A.T) / 12, SUM(A.T) / 12, SUM(A.T) / 12, SUM(A.T) / 12, "
        "SUM(A.T) - 11 * CAST(SUM(A.T) / 12 AS NUMERIC(15,2)) FROM ("
        "SELECT N1 N, ORCADA_ATUAL T FROM RECEITA_NIVEL('01.01.%1', '31.12.%1') UNION ALL "
        "SELECT N2, ORCADA_ATUAL FROM RECEITA_NIVEL('01.01.%1', '31.12.%1')) A "
        "WHERE A.N IN (SELECT CODRE FROM RECTAB) GROUP BY A.N").arg(ano));

    // Credit changes: supplements for every third allocation, reductions for every seventh.
    x(QStringLiteral("INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) SELECT FICHA, FICHA, "
                     "'DEC-' || FICHA, 'SU', CAST(DOTAC / 10 AS NUMERIC(15,2)), "
                     "DATEADD(MOD(FICHA, 12) MONTH TO CAST('15.01.%1' AS DATE)) FROM DESDIS "
                     "WHERE EXTRA = 'N' AND MOD(FICHA, 3) = 0").arg(ano));
    // IDs are offset by 1,000,000 so they stay apart from the supplements, whose ID is FICHA. Each
    // reduction is a negative 5% of the allocation and is dated FICHA mod 11 months after 20
    // January: FICHA 14 falls on 20 April. Multiples of 21 get both a supplement and a reduction.
    x(QStringLiteral("INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) SELECT 1000000 + FICHA, FICHA, "
                     "'DEC-R' || FICHA, 'RE', -CAST(DOTAC / 20 AS NUMERIC(15,2)), "
                     "DATEADD(MOD(FICHA, 11) MONTH TO CAST('20.01.%1' AS DATE)) FROM DESDIS "
                     "WHERE EXTRA = 'N' AND MOD(FICHA, 7) = 0").arg(ano));

    // The fund's expense: its allocations, and monthly retirement and pension payrolls.
    x(QStringLiteral("UPDATE DESDIS SET TIPO = 'PR' WHERE EMPRESA = 4 AND EXTRA = 'N'"));
    // The new payroll and extra-budget allocations take keys after this.
    int fichaDes = maior(QStringLiteral("SELECT MAX(FICHA) FROM DESDIS"));
    // Each payroll commitment below takes the next PKEMP and NEMPG.
    int pkemp = maior(QStringLiteral("SELECT MAX(PKEMP) FROM DESPES"));
    int nempg = maior(QStringLiteral("SELECT MAX(NEMPG) FROM DESPES"));
    // The fund's first budget allocation lends its unit, organ and power (columns 0 to 3) to the
    // payroll allocations.
    const auto unidadeFundo = b.consulta(QStringLiteral("SELECT FIRST 1 CODLO, ORGAO, UNIDADE, PODER FROM DESDIS "
                                                        "WHERE EMPRESA = 4 AND EXTRA = 'N' ORDER BY FICHA"),
                                         {});
    // If entity 4 has no budget allocation, no payroll allocations or commitments are made.
    if (!unidadeFundo.isEmpty()) {
        const QVariantList& u = unidadeFundo.first();
        // Each row holds the element code, its two-digit element and the name used in the
        // commitment text.
        const char* const folhas[][3] = {{"3.1.90.01", "01", "APOSENTADORIAS"}, {"3.1.90.03", "03", "PENSÕES"}};
        for (const auto& fl : folhas) {
            // Function '09' is the social-security function of the list above. TIPO 'PR' lets the
            // fund's entries pick these allocations up through VIEWVAPAG.
            x(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, CATEC, "
                             "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA, PODER, TIPO) "
                             "VALUES (?, 4, ?, ?, ?, '09', '272', ?, '3', '1', '90', ?, '001', '006', ?, 'N', ?, 'PR')"),
              {++fichaDes, u.value(0), u.value(1), u.value(2), QLatin1String(fl[0]), QLatin1String(fl[1]),
               1800000 * b.escala, u.value(3)});
            // One commitment on the 25th of each month, so 12 per payroll and 24 in all.
            for (int mes = 1; mes <= 12; ++mes) {
                const QDate data(ano, mes, 25);
                // The amount grows 523.17 a month: month 12 at escala 1 is 140,000 + 6,278.04 =
                // 146,278.04. It is committed, liquidated and paid in full on the same day.
                const double valor = (140000.0 + mes * 523.17) * b.escala;
                x(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, DTPAG, DTLIQ, "
                                 "SUBEM, TPEM, CATEC, PRODU) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 0, 'OR', ?, ?)"),
                  {++pkemp, ++nempg, fichaDes, data, QString::number(valor, 'f', 2),
                   QString::number(valor, 'f', 2), data, data, QLatin1String(fl[0]),
                   QStringLiteral("FOLHA DE %1 - %2/%3").arg(QString::fromUtf8(fl[2])).arg(mes).arg(ano)});
            }
        }
    }

    // Extra-budget accounts of the entities' chart and their allocations.
    const char* const extras[][2] = {{"243101", "INSS RETIDO A RECOLHER"}, {"243102", "IRRF RETIDO A RECOLHER"},
                                     {"244101", "CONSIGNAÇÕES BANCÁRIAS A REPASSAR"}};
    // Three extra-budget expense allocations of entity 1, on the lowest unit code of all units,
    // each tied by BALCO to its payable account in the chart below.
    for (const auto& e : extras)
        x(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, DOTAC) SELECT ?, 1, MIN(CODLO), "
                         "'S', ?, 0 FROM TABUNIDADE"),
          {++fichaDes, QLatin1String(e[0])});

    // The entities' six-digit chart.
    const char* const plano[][2] = {
        {"221101", "RECEITA TRIBUTÁRIA"}, {"221107", "TRANSFERÊNCIAS CORRENTES"},
        {"221109", "OUTRAS RECEITAS CORRENTES"}, {"221102", "RECEITA DE CONTRIBUIÇÕES"},
        {"221103", "RECEITA PATRIMONIAL"}, {"231101", "RESTOS A PAGAR PAGOS"},
        {"243101", "INSS RETIDO A RECOLHER"}, {"243102", "IRRF RETIDO A RECOLHER"},
        {"244101", "CONSIGNAÇÕES BANCÁRIAS A REPASSAR"}, {"251101", "CAIXA"}, {"251102", "BANCOS CONTA MOVIMENTO"},
        {"310000", "ATIVO FINANCEIRO"}, {"311000", "DISPONÍVEL"}, {"311100", "DISPONÍVEL EM MOEDA NACIONAL"},
        {"311101", "CAIXA"}, {"311102", "BANCOS CONTA MOVIMENTO"}, {"330000", "ATIVO REALIZÁVEL A LONGO PRAZO"},
        {"331000", "INVESTIMENTOS DO RPPS"}, {"331100", "APLICAÇÕES FINANCEIRAS"},
        {"331101", "FUNDOS DE INVESTIMENTO EM RENDA FIXA"}, {"320000", "PASSIVO FINANCEIRO"},
        {"321000", "DEPÓSITOS"}, {"321100", "CONSIGNAÇÕES"}, {"321101", "CONSIGNAÇÕES A RECOLHER"},
        {"340000", "PASSIVO PERMANENTE"}, {"341000", "PROVISÕES MATEMÁTICAS"},
        {"341100", "PROVISÕES DE BENEFÍCIOS CONCEDIDOS"}, {"341101", "APOSENTADORIAS E PENSÕES CONCEDIDAS"},
        {"391101", "PATRIMÔNIO LÍQUIDO"}, {"410000", "VARIAÇÕES PASSIVAS"}, {"411000", "DESPESAS PREVIDENCIÁRIAS"},
        {"411100", "BENEFÍCIOS PREVIDENCIÁRIOS"}, {"411101", "APOSENTADORIAS E PENSÕES"},
        {"420000", "VARIAÇÕES ATIVAS"}, {"421000", "RECEITAS PREVIDENCIÁRIAS"}, {"421100", "CONTRIBUIÇÕES"},
        {"421101", "CONTRIBUIÇÕES AO RPPS"}, {"491101", "RESULTADO PATRIMONIAL"}};
    // The chart must be in before the entries, because lancamento reads each title from CONPLA by
    // BALCO; an account missing there leaves TITCO NULL.
    for (const auto& p : plano)
        x(QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO) VALUES (?, ?)"), {QLatin1String(p[0]), QString::fromUtf8(p[1])});
    // Expense accounts 211101 to 211128, one per function, named after TABFUNCAO: i = 9 gives
    // BALCO 211109 with the name of function 09. Payments are debited to '2111' followed by their
    // function code.
    for (int i = 1; i <= 28; ++i)
        x(QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO) SELECT ?, 'DESPESA - ' || NOME FROM TABFUNCAO WHERE FUNCAO = ?"),
          {QStringLiteral("2111%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))});

    // Accounting entries, set-based from the collections, payments and opening balances.
    auto lancamento = [&](int base, const QString& select) {
        // The select must yield seven columns in the order EMPRESA, DATAE, BALCO, IE, DEBIT,
        // CREDI, HISTO. Its rows get IDs base + 1, base + 2 and so on, so each call's base must
        // leave room for its row count before the next call's base.
        x(QStringLiteral("INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, IE, DEBIT, CREDI, HISTO) "
                         "SELECT %1 + ROW_NUMBER() OVER (), X.EMPRESA, X.DATAE, X.BALCO, "
                         "(SELECT TITCO FROM CONPLA WHERE BALCO = X.BALCO), X.IE, X.DEBIT, X.CREDI, X.HISTO FROM (%2) X (EMPRESA, DATAE, BALCO, IE, DEBIT, CREDI, HISTO)")
              .arg(base)
              .arg(select));
    };
    // Picks the revenue account from the code's first two digits: 1321.00.11.00 starts with 13 and
    // goes to 221103, and any prefix not listed goes to 221109.
    const QString contaReceita = QStringLiteral(
        "CASE WHEN R.CODRE STARTING WITH '11' THEN '221101' WHEN R.CODRE STARTING WITH '12' THEN '221102' "
        "WHEN R.CODRE STARTING WITH '13' THEN '221103' WHEN R.CODRE STARTING WITH '17' THEN '221107' "
        "ELSE '221109' END");
    // The debit side: every collection goes into the bank account 251102 of its allocation's
    // entity.
    lancamento(0, QStringLiteral("SELECT R.EMPRESA, C.DTLAN DATAE, '251102' BALCO, '01' IE, C.VAREC DEBIT, 0 CREDI, "
                                 "'ARRECADAÇÃO' HISTO FROM RECEIT C INNER JOIN RECDIS R ON R.FICHA = C.FICHA"));
    // The credit side of the same collections, with the same row count as the call above.
    // Extra-budget ones go to the payable of their code (9003 to 244101, 9002 to 243102, others to
    // 243101), and budget ones go to the revenue account.
    lancamento(2000000,
               QStringLiteral("SELECT R.EMPRESA, C.DTLAN, IIF(R.EXTRA = 'S', IIF(R.CODRE STARTING WITH '9003', '244101', "
                              "IIF(R.CODRE STARTING WITH '9002', '243102', '243101')), %1), '01', 0, C.VAREC, "
                              "'ARRECADAÇÃO' FROM RECEIT C INNER JOIN RECDIS R ON R.FICHA = C.FICHA")
                   .arg(contaReceita));
    // Withholdings paid over on the 28th of each month: most of what was withheld.
    lancamento(4000000, QStringLiteral("SELECT 1 EMPRESA, DATEADD(8 DAY TO C.DTLAN) DATAE, "
                                       "IIF(R.CODRE STARTING WITH '9003', '244101', IIF(R.CODRE STARTING WITH '9002', "
                                       "'243102', '243101')) BALCO, '02' IE, CAST(C.VAREC * 0.9 AS NUMERIC(15,2)) DEBIT, "
                                       "0 CREDI, 'RECOLHIMENTO' HISTO FROM RECEIT C INNER JOIN RECDIS R "
                                       "ON R.FICHA = C.FICHA WHERE R.EXTRA = 'S' AND C.DTLAN < '20.12.%1'")
                                    .arg(ano));
    // Credits the bank with the same 90% that the call above debits to the payables, eight days
    // after each collection: the 10th's collection on the 18th and the 20th's on the 28th. The
    // cut-off at 20 December keeps every date within the year.
    lancamento(5000000, QStringLiteral("SELECT 1, DATEADD(8 DAY TO C.DTLAN), '251102', '02', 0, "
                                       "CAST(C.VAREC * 0.9 AS NUMERIC(15,2)), 'RECOLHIMENTO' FROM RECEIT C "
                                       "INNER JOIN RECDIS R ON R.FICHA = C.FICHA WHERE R.EXTRA = 'S' "
                                       "AND C.DTLAN < '20.12.%1'")
                                    .arg(ano));
    // Payments: budget ones by function, carried-over payables on 231101.
    lancamento(6000000, QStringLiteral("SELECT D.EMPRESA, V.DTPAG, IIF(D.EXTRA = 'S', '231101', '2111' || "
                                       "COALESCE(D.FUNCAO, '04')), '03', V.VAPAG, 0, 'PAGAMENTO' FROM VIEWVAPAG V "
                                       "INNER JOIN DESDIS D ON D.FICHA = V.FICHA WHERE V.DTPAG >= '01.01.%1'")
                                    .arg(ano));
    // The bank side of the payments, with the same join and filter as the debit side, so both
    // calls give equal row counts and equal totals.
    lancamento(8000000, QStringLiteral("SELECT D.EMPRESA, V.DTPAG, '251102', '03', 0, V.VAPAG, 'PAGAMENTO' "
                                       "FROM VIEWVAPAG V INNER JOIN DESDIS D ON D.FICHA = V.FICHA "
                                       "WHERE V.DTPAG >= '01.01.%1'")
                                    .arg(ano));
    // Opening balances on 1 January; a few reclassifications of type '36'.
    lancamento(9500000, QStringLiteral("SELECT EMPRESA, CAST('01.01.%1' AS DATE), IIF(BALCO STARTING WITH '3111', "
                                       "'251101', '251102'), '00', SUM(SALDOINICIAL), 0, 'SALDO DE ABERTURA' "
                                       "FROM DESCON GROUP BY EMPRESA, IIF(BALCO STARTING WITH '3111', '251101', '251102')")
                                    .arg(ano));
    // One pair of rows with IDs 9,600,001 and 9,600,002 that moves 12,345.67 from cash to bank and
    // nets to zero.
    lancamento(9600000, QStringLiteral("SELECT 1, CAST('31.03.%1' AS DATE), '251102', '36', 12345.67, 0, "
                                       "'RECLASSIFICAÇÃO' FROM RDB$DATABASE UNION ALL SELECT 1, "
                                       "CAST('31.03.%1' AS DATE), '251101', '36', 0, 12345.67, 'RECLASSIFICAÇÃO' "
                                       "FROM RDB$DATABASE")
                                    .arg(ano));

    // The fund's own books on classes 3 and 4.
    lancamento(10000000, QStringLiteral(
        "SELECT 4, C.DTLAN, '311102', '01', C.VAREC, 0, 'CONTRIBUIÇÕES' FROM RECEIT C INNER JOIN RECDIS R "
        "ON R.FICHA = C.FICHA WHERE R.TIPO = 'PR' UNION ALL "
        "SELECT 4, C.DTLAN, '421101', '01', 0, C.VAREC, 'CONTRIBUIÇÕES' FROM RECEIT C INNER JOIN RECDIS R "
        "ON R.FICHA = C.FICHA WHERE R.TIPO = 'PR' UNION ALL "
        "SELECT 4, V.DTPAG, '411101', '03', V.VAPAG, 0, 'BENEFÍCIOS' FROM VIEWVAPAG V INNER JOIN DESDIS D "
        "ON D.FICHA = V.FICHA WHERE D.TIPO = 'PR' UNION ALL "
        "SELECT 4, V.DTPAG, '311102', '03', 0, V.VAPAG, 'BENEFÍCIOS' FROM VIEWVAPAG V INNER JOIN DESDIS D "
        "ON D.FICHA = V.FICHA WHERE D.TIPO = 'PR'"));
    // QString::arg fills every occurrence of the lowest placeholder, so %1 sets all dates and %6
    // to %8 each fill both sides of a pair. The opening balances balance: at escala 1, debits are
    // 850,000 + 4,200,000 = 5,050,000 and credits are 3,900,000 + 1,150,000 = 5,050,000.
    lancamento(11000000, QStringLiteral(
        "SELECT 4, CAST('01.01.%1' AS DATE), '311102', '00', %2, 0, 'ABERTURA' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST('01.01.%1' AS DATE), '331101', '00', %3, 0, 'ABERTURA' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST('01.01.%1' AS DATE), '341101', '00', 0, %4, 'ABERTURA' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST('01.01.%1' AS DATE), '391101', '00', 0, %5, 'ABERTURA' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST('30.06.%1' AS DATE), '331101', '04', %6, 0, 'APLICAÇÃO' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST('30.06.%1' AS DATE), '311102', '04', 0, %6, 'APLICAÇÃO' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST('15.07.%1' AS DATE), '321101', '05', 0, %7, 'CONSIGNAÇÕES' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST('15.07.%1' AS DATE), '311102', '05', %7, 0, 'CONSIGNAÇÕES' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST('31.05.%1' AS DATE), '491101', '06', %8, 0, 'APURAÇÃO' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST('31.05.%1' AS DATE), '391101', '06', 0, %8, 'APURAÇÃO' FROM RDB$DATABASE")
                               .arg(ano)
                               .arg(850000 * b.escala)
                               .arg(4200000 * b.escala)
                               .arg(3900000 * b.escala)
                               .arg(1150000 * b.escala)
                               .arg(300000 * b.escala)
                               .arg(45000 * b.escala)
                               .arg(98000 * b.escala));
}

// After the accounting base; the revenue levels need its allocations.
static ParteDemo parte(40, &preenche);

} // namespace

} // namespace vivez::demo
