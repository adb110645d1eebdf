// Files 34 to 37: the suppliers with a commitment up to the end of the month,
// and the month's annulments of payments, of liquidations and of payments of
// carried-over payables. Each file is one unit (its selection, its checks,
// its records), registered below with its catalogue number. All four are
// written every month and take the entities of DefineEntidadesCadastros.
#include "sagres/ArquivosFornecedores.h"

#include "registrations/ValidaDocumento.h"
#include "sagres/GeradorSagres.h"
#include "text/UFuncoesTexto.h"

namespace vivez {

void DefineEntidadesCadastros(Conexao* conexao, ContextoSagres& ctx, const QString& tipo)
{
    // Both fields are reset on every call, so the early return below leaves the chosen entity
    // alone, with no rows that lack an entity.
    ctx.empresasCadastros = {ctx.empresa};
    ctx.cadastrosNula = false;
    // The type is compared trimmed, so " 1" still counts as the city hall. When only the city
    // hall's data is wanted, the chosen entity stays alone even for type 1.
    if (tipo.trimmed() != QLatin1String("1") || ctx.somentePrefeitura)
        return;
    LeitorSagres e(conexao, {QStringLiteral("SELECT EMPRESA FROM TABEMPRESA "
                                            "WHERE (TRIM(TIPO) <> '2' OR TIPO IS NULL) ORDER BY EMPRESA"),
                             {}});
    // The query's list replaces the chosen entity rather than adding to it. With no matching row,
    // the list ends empty while cadastrosNula is still set.
    ctx.empresasCadastros.clear();
    while (e.proxima())
        ctx.empresasCadastros << e.campo("EMPRESA").AsLargeInt();
    ctx.cadastrosNula = true;
}

QString TipoFornecedor(const QString& codtip)
{
    // Trimmed first, so "02 " gives "1". A code without its leading zero, such as "2", matches
    // neither and gives empty.
    const QString t = codtip.trimmed();
    if (t == QLatin1String("02"))
        return QStringLiteral("1");
    if (t == QLatin1String("01"))
        return QStringLiteral("2");
    return {};
}

namespace {

// Pairs each query of these files with the context's parameters, so all four files bind the same
// values.
SelecaoSagres selecao(const ContextoSagres& ctx, const QString& sql)
{
    return {sql, ctx.parametros()};
}

// Fixed text written in the 150-position field of every annulment record of files 35 to 37.
const QString NadaInformado = QStringLiteral("NADA INFORMADO");

// ---- 34. Fornecedores.txt ----------------------------------------------------

const QString TipoFornecedores = QStringLiteral("FORNECEDORES");
// Fix shown with every supplier error of file 34 except the duplicate one, which names its own.
const QString SolucaoFornecedor = QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES");

struct Fornecedores {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Documents held by more than one supplier of the register; then
        // every supplier with a commitment of the entities dated up to the end
        // of the month (any earlier year included).
        return {selecao(ctx, QStringLiteral(
                    "SELECT INSMF FROM DESFOR WHERE INSMF IS NOT NULL AND UPPER(INSMF) <> '00.000.000/0000-00' "
                    "GROUP BY INSMF HAVING COUNT(*) > 1 ORDER BY INSMF")),
                selecao(ctx, QStringLiteral(
                    "SELECT DISTINCT A.CODIF, A.INSMF, A.NOME, A.CODTIP, COALESCE(A.CEPCI, K.CID) AS CEPCI, "
                    "COALESCE(A.UF, K.EST) AS UF "
                    "FROM DESFOR A "
                    "INNER JOIN DESPES E ON E.CODIF = A.CODIF "
                    "INNER JOIN DESDIS D ON D.FICHA = E.FICHA "
                    "LEFT JOIN CADCLI K ON 1 = 1 "
                    "WHERE (E.DATAE <= :FIM) %1 "
                    "ORDER BY A.CODIF").arg(ctx.filtroCadastros(QStringLiteral("D"))))};
    }
    // Duplicate documents are reported first, as errors only, and then each supplier row is
    // checked and written. A duplicated document does not stop its suppliers from being written.
    static void gera(ArquivoSagres& arq)
    {
        const ContextoSagres& ctx = arq.ctx();
        const QList<SelecaoSagres> s = selecoes(ctx);
        {
            // Read in its own block, so this reader is gone before the supplier selection is
            // opened.
            LeitorSagres dup = arq.seleciona(s.at(0));
            while (dup.proxima())
                arq.erro(31, TipoFornecedores, dup.texto("INSMF"), QStringLiteral("FORNECEDOR EM DUPLICIDADE"),
                         QStringLiteral("INFORME NESSE MESMO MÓDULO EM UTILITÁRIOS > ACERTA CADASTRO DUPLICADOS"));
        }
        // The year decides whether a document that fails its check is still written (2011 on) or
        // dropped.
        const int exercicio = ctx.AnoExercicio.toInt();
        LeitorSagres linha = arq.seleciona(s.at(1));
        arq.porLinha(linha, [&] {
            const QString codif = linha.texto("CODIF");
            auto erro = [&](const QString& texto) { arq.erro(31, TipoFornecedores, codif, texto, SolucaoFornecedor); };
            const QString codtip = linha.texto("CODTIP").trimmed();
            const QString tipo = TipoFornecedor(codtip);
            // Codes other than "01" and "02" skip the supplier without a message; only an empty
            // code is reported. Example: "03" writes nothing and logs nothing.
            if (tipo.isEmpty()) {
                if (codtip.isEmpty())
                    erro(QStringLiteral("TIPO DO FORNECEDOR INVALIDO"));
                return;
            }
            const QString cidade = linha.texto("CEPCI");
            const QString uf = linha.texto("UF");
            // A missing city or state is reported, but the supplier is still written with that
            // field blank.
            if (cidade.trimmed().isEmpty())
                erro(QStringLiteral("CIDADE DO FORNECEDOR INVALIDO"));
            if (uf.trimmed().isEmpty())
                erro(QStringLiteral("UF DO FORNECEDOR INVALIDO"));

            // The document is always the supplier's own: a wrong one is
            // logged from 2011 on and sent as typed, before 2011 left out.
            const QString documento = linha.texto("INSMF").trimmed();
            bool gravar = true;
            // A company's document is checked in its punctuated form (18
            // characters, padding not counted).
            if (tipo == QLatin1String("2") && documento.size() != 18)
                gravar = false;
            else if (!(tipo == QLatin1String("1") ? ValidaCPF(documento) : ValidaCNPJ(documento))) {
                if (exercicio < 2011)
                    gravar = false;
                else
                    erro(QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"));
            }
            // Every dropped supplier logs this one message. So a document before 2011 with wrong
            // check digits is reported as badly formatted, not as invalid.
            if (!gravar) {
                erro(QStringLiteral("CNPJ/CPF NÃO FORMATADO CORRETAMENTE"));
                return;
            }
            RegistroSagres r;
            // Document in 14 positions, name in 80, type digit in 1, state in 2, city in 60.
            r.zeros()
                .codigo(documento, 14)
                .texto(linha.texto("NOME"), 80)
                .branco(tipo, 1)
                .texto(uf, 2)
                .texto(cidade, 60)
                .zeros();
            arq.escreve(r);
        });
    }
};

// ---- 35. PagamentoEstorno.txt and 36. LiquidacaoEstorno.txt ------------------

// The year of the commitment, its unit, number and liquidation, the date of
// the annulment; `valor` adds the amount.
RegistroSagres inicioEstorno(const ContextoSagres& ctx, LeitorSagres& linha, const char* dataEmpenho,
                             const QString& sequencia, const char* dataEstorno)
{
    // Shared start of files 35 to 37: the commitment year in 4, the unit in 10, the commitment
    // number formatted by the context's TipoNEMPG in 7, the sequence in 7, then the annulment
    // date. The caller names the columns of both dates.
    RegistroSagres r;
    r.zeros()
        .branco(linha.data(dataEmpenho).toString(QStringLiteral("yyyy")), 4)
        .zerosEsquerda(linha.texto("UNIDADE"), 10)
        .codigo(FormataNumeroEmpenho(linha.texto("NEMPG"), ctx.TipoNEMPG), 7)
        .codigo(sequencia, 7)
        .data(linha.data(dataEstorno));
    return r;
}

// Files 35 and 36 differ only in the column that holds the annulment date. The sequence is NUMSUB,
// and the amount is the positive sum built by the query.
void escreveEstorno(ArquivoSagres& arq, LeitorSagres& linha, const char* dataEstorno)
{
    RegistroSagres r = inicioEstorno(arq.ctx(), linha, "DTEMP", linha.texto("NUMSUB"), dataEstorno);
    r.valor(linha.dinheiro("VALOR"), 16).fixo(NadaInformado, 150).zeros();
    arq.escreve(r);
}

struct PagamentoEstorno {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Annulling splits are negative, so VALOR * -1 makes the sum positive, and the rows of one
        // commitment, liquidation and day add up to one record. Example: splits of -100 and -50 on
        // the same day give one record of 150. Accounts starting 3211 are left to file 37.
        return {selecao(ctx, QStringLiteral(
            "SELECT B.DATAE AS DTEMP, C.CODLO AS UNIDADE, A.NEMPG, A.NUMSUB, A.DTLAN, SUM(A.VALOR * -1) AS VALOR "
            "FROM RATEIO_PAGAMENTO A "
            "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
            "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
            "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
            "INNER JOIN DESCON E ON E.CONTA = A.CONTA "
            "INNER JOIN VINCODIGO G ON G.VINGRUPO = B.VINGRUPO AND G.VINCODIGO = B.VINCODIGO "
            "WHERE (A.DTLAN >= :INI AND A.DTLAN <= :FIM) AND (C.EXTRA = 'N') AND (A.VALOR < 0) "
            "AND (C.BALCO IS NULL OR C.BALCO NOT LIKE '3211%') %1 "
            "GROUP BY 1, 2, 3, 4, 5 "
            "ORDER BY 2, 3, 4, 5").arg(ctx.filtroCadastros(QStringLiteral("C"))))};
    }
    static void gera(ArquivoSagres& arq)
    {
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        arq.porLinha(linha, [&] { escreveEstorno(arq, linha, "DTLAN"); });
    }
};

struct LiquidacaoEstorno {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Each annulling liquidation of the month counts once.
        return {selecao(ctx, QStringLiteral(
            "SELECT B.CODLO AS UNIDADE, D.DATAE AS DTEMP, D.NEMPG, A.NUMSUB, A.DATAE AS DTLIQ, "
            "SUM(A.VADEM * -1) AS VALOR "
            "FROM VIEWLIQ A "
            "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
            "INNER JOIN DESDIS B ON B.FICHA = D.FICHA "
            "INNER JOIN DESFOR C ON C.CODIF = D.CODIF "
            "WHERE (A.DATAE >= :INI AND A.DATAE <= :FIM) AND (B.BALCO IS NULL OR B.BALCO NOT LIKE '3211%') "
            "AND (A.VADEM < 0) AND (B.EXTRA = 'N') %1 "
            "GROUP BY 1, 2, 3, 4, 5 "
            "ORDER BY 1, 3, 4, 5").arg(ctx.filtroCadastros(QStringLiteral("B"))))};
    }
    static void gera(ArquivoSagres& arq)
    {
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        arq.porLinha(linha, [&] { escreveEstorno(arq, linha, "DTLIQ"); });
    }
};

// ---- 37. PagamentoRestoEstorno.txt -------------------------------------------

struct PagamentoRestoEstorno {
    // Not grouped: each annulling split on an account starting 3211 is its own record. The unit is
    // the commitment's former one when CODLO_ANT is set, otherwise the allocation's current one.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // ID: the first split of the payment being annulled.
        return {selecao(ctx, QStringLiteral(
            "SELECT DISTINCT A.ORDPG, A.ITEM, A.PKEMP, A.NUMSUB, A.CONTA, A.CHEQN, A.EMPRESA, E.BALCO, "
            "E.EMPRESA AS EMPRESA_CONTA, "
            "(SELECT MIN(R.ID) FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = S.PKEMP AND R.NUMSUB = S.NUMSUBA) AS ID, "
            "A.NEMPG, B.DATAE, A.DTLAN, A.VALOR, COALESCE(B.CODLO_ANT, C.CODLO) AS UNIDADE, G.VINCODIGO_TCE "
            "FROM RATEIO_PAGAMENTO A "
            "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
            "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
            "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
            "INNER JOIN DESCON E ON E.CONTA = A.CONTA "
            "INNER JOIN DESSUB S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB "
            "INNER JOIN VINCODIGO G ON G.VINGRUPO = B.VINGRUPO AND G.VINCODIGO = B.VINCODIGO "
            "WHERE (A.DTLAN >= :INI AND A.DTLAN <= :FIM) AND (A.VALOR < 0) AND (C.BALCO LIKE '3211%') %1 "
            "ORDER BY A.NEMPG, A.PKEMP, A.NUMSUB, A.ORDPG").arg(ctx.filtroCadastros(QStringLiteral("C"))))};
    }
    static void gera(ArquivoSagres& arq)
    {
        const ContextoSagres& ctx = arq.ctx();
        LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
        arq.porLinha(linha, [&] {
            const QString nempg = linha.texto("NEMPG");
            // A missing link code logs error 37, but the record is still written.
            if (SoNumeros(linha.texto("VINCODIGO_TCE")).trimmed().isEmpty())
                arq.erro(37, QStringLiteral("ESTORNO PAGAMENTOS RESTOS"), QStringLiteral("EMPENHO: ") + nempg,
                         QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"),
                         QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                        "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\""));
            // Here the sequence field is the ID of the first split of the liquidation named by
            // NUMSUBA, not NUMSUB itself.
            RegistroSagres r = inicioEstorno(ctx, linha, "DATAE", linha.texto("ID"), "DTLAN");
            // The amount stays negative and is written with its sign and two decimals, unlike
            // files 35 and 36, whose query flips the sign.
            r.codigoSinal(FormataValor(linha.dinheiro("VALOR"), 2), 16).fixo(NadaInformado, 150).zeros();
            arq.escreve(r);
        });
    }
};

// Each file joins the catalogue at static initialisation with its number, its writer and its
// selections.
const RegistraGeradorSagres arquivo34({34, &Fornecedores::gera, &Fornecedores::selecoes});
const RegistraGeradorSagres arquivo35({35, &PagamentoEstorno::gera, &PagamentoEstorno::selecoes});
const RegistraGeradorSagres arquivo36({36, &LiquidacaoEstorno::gera, &LiquidacaoEstorno::selecoes});
const RegistraGeradorSagres arquivo37({37, &PagamentoRestoEstorno::gera, &PagamentoRestoEstorno::selecoes});

} // namespace

} // namespace vivez
