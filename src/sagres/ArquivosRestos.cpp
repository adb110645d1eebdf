// Files 24 to 28: the payables carried over from earlier years ("restos a
// pagar"), their annulments, payments, payment items and withholdings. A
// carried-over payable is a commitment whose allocation's ledger account
// begins with 3211; it is reported under its former budget unit CODLO_ANT.
#include "sagres/ArquivosRestos.h"

#include "sagres/ArquivosEmpenho.h"
#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"

#include "text/UFuncoesTexto.h"

#include <QSet>

namespace vivez {

// Continues the count only while m_item is already above zero and the unit, commitment and split
// all equal the previous call's; otherwise it stores the three keys and restarts at 1. Repeats
// count only when they are adjacent, so the rows must arrive grouped by these keys. For example,
// the keys (U, E, 1), (U, E, 1), (U, E, 2), (U, E, 1) give 1, 2, 1, 1.
int NumeracaoItemRestos::proximo(const QString& unidade, const QString& empenho, const QString& id)
{
    // The m_item > 0 test makes the very first call return 1, even when all three arguments are
    // empty and so equal the default-constructed members.
    if (m_item > 0 && unidade == m_unidade && empenho == m_empenho && id == m_id)
        return ++m_item;
    m_unidade = unidade;
    m_empenho = empenho;
    m_id = id;
    return m_item = 1;
}

namespace {

// The year of a commitment date, four digits; "0000" for a date the row does
// not hold.
QString anoData(const QDate& d)
{
    // The year is zero-padded to width four in base 10, so the field always has four characters;
    // year 987 gives "0987".
    return d.isNull() ? QStringLiteral("0000") : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

// Every record of files 24 to 28 formats its commitment numbers here, following ctx.TipoNEMPG, so
// they all come out in the same form.
QString numeroEmpenho(const ContextoSagres& ctx, const QString& nempg)
{
    return FormataNumeroEmpenho(nempg, ctx.TipoNEMPG);
}

// Each query is bound with the same map from ContextoSagres::parametros(), which holds INI, FIM,
// MES and one EMPRESAn or EMPCADn entry per listed company. The :EMPRESAn names that filtroEmpresa
// writes into the SQL must find their values there.
SelecaoSagres selecao(const ContextoSagres& ctx, const QString& sql)
{
    return {sql, ctx.parametros()};
}

// These texts are shared by the commitment checks of files 24, 26 and 27, so a change here alters
// the error log of all three.
const QString SolucaoEmpenhos = QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\"");
const QString ErroVinculo = QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS");
const QString SolucaoVinculo = QStringLiteral(
    "INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> \"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\"");

// ---- Routines of the commitment records --------------------------------------

// Classifications whose creditor is the entity's own staff: the creditor
// document is fourteen zeros.
bool classificacaoSemCredor(const QString& classificacao)
{
    // The set is built once, on the first call. The lookup is an exact match on the "C.G.MM.EE"
    // form that RestosInscritos::gera builds from four columns joined by dots. Any other spacing
    // or padding misses, and that classification then gets a creditor document.
    static const QSet<QString> semCredor = {
        QStringLiteral("3.1.90.01"), QStringLiteral("3.1.90.03"), QStringLiteral("3.1.90.04"),
        QStringLiteral("3.1.90.05"), QStringLiteral("3.1.90.08"), QStringLiteral("3.1.90.09"),
        QStringLiteral("3.1.90.11"), QStringLiteral("3.1.90.16"), QStringLiteral("3.1.90.91"),
        QStringLiteral("3.1.90.92"),
    };
    return semCredor.contains(classificacao);
}

// ---- 24. RestosInscritos.txt ------------------------------------------------------

struct RestosInscritos {
    // This is the sequence number passed to arq.erro, matching the catalogue title "22.
    // RESTOSINSCRITOS" of file 24.
    static constexpr int Seq = 22;

    // The payables inscribed at 1 January, with the former year's
    // classification of each commitment; sent in January only.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Outside January the list is empty. gera returns early before it calls front() on this
        // list, because front() on an empty list would be invalid.
        if (!ctx.janeiro())
            return {};
        // The SUBSTRING positions assume one separator between the parts. A programme code
        // "04.122.0001.2001" splits into 04, 122, 0001 and 2001. A classification "3.1.90.11.01"
        // splits into category 3, group 1, modality 90, element 11 and desdobro 01. COALESCE turns
        // a missing code into empty parts instead of NULL.
        const QString cfpro = QStringLiteral("COALESCE(D.CFPRO_ANT, '')");
        const QString catec = QStringLiteral("COALESCE(D.CATEC_ANT, '')");
        // The inner select sums each commitment's VADEM, processed and unprocessed amounts from
        // CALCULA_APAGAR(:INI), and keeps only allocations with ledger 3211 and a positive VADEM.
        // GROUP BY 1 to 22 names every non-summed column, so adding a column before the sums means
        // extending that list. The outer select adds the first history of the commitment in that
        // unit (lowest PKEMP) and the CPF of the unit's first orderer. TIPO_ACAO maps action kinds
        // 3 and 4 to 9.
        return {selecao(ctx, QStringLiteral(
            "SELECT G.*, "
            "(SELECT FIRST 1 X.PRODU FROM DESPES X WHERE X.NEMPG = G.NEMPG AND X.CODLO_ANT = G.UNIDADE "
            "ORDER BY X.PKEMP) AS PRODU, "
            "(SELECT FIRST 1 P.CPF FROM TCEPI_ORDENADOR O INNER JOIN TCEPI_AGENTEPOLITICO P ON P.CODIGO = O.CODIGO_AG "
            "WHERE O.UNIDADE = G.UNIDADE ORDER BY O.CODIGO) AS AG_CPF "
            "FROM (SELECT D.CODLO_ANT AS UNIDADE, B.EMPRESA, "
            "SUBSTRING(%1 FROM 1 FOR 2) AS FUNCAO, SUBSTRING(%1 FROM 4 FOR 3) AS SUBFUNCAO, "
            "SUBSTRING(%1 FROM 8 FOR 4) AS PROGRAMA, SUBSTRING(%1 FROM 13 FOR 4) AS PROJATIV, "
            "E.PROJATIV AS PROJATIV_VALID, "
            "SUBSTRING(%2 FROM 1 FOR 1) AS CATEGORIA, SUBSTRING(%2 FROM 3 FOR 1) AS GRUPO, "
            "SUBSTRING(%2 FROM 5 FOR 2) AS MODALIDADE, SUBSTRING(%2 FROM 8 FOR 2) AS ELEMENTO, "
            "SUBSTRING(%2 FROM 11 FOR 2) AS DESDOBRO, "
            "D.LICIT, COALESCE(D.PROCLIC, '') AS NUMLIC, D.NEMPG, D.TPEM, D.DATAE, D.REFORCO, "
            "F.INSMF, F.CODIF, V.VINCODIGO_TCE, "
            "CASE WHEN E.TIPO = '1' THEN '1' WHEN E.TIPO = '2' THEN '2' WHEN E.TIPO IN ('3', '4') THEN '9' END "
            "AS TIPO_ACAO, "
            "SUM(D.VADEM) AS VADEM, SUM(A.PROCESSADO) AS PROCESSADO, SUM(A.NPROCESSADO) AS NPROCESSADO "
            "FROM CALCULA_APAGAR(:INI) A "
            "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
            "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
            "INNER JOIN DESFOR F ON F.CODIF = A.CODIF "
            "INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO "
            "LEFT JOIN TABPROJATIV E ON E.PROJATIV = SUBSTRING(%1 FROM 13 FOR 4) "
            "WHERE B.BALCO LIKE '3211%' AND A.VADEM > 0 %3 "
            "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22) G "
            "ORDER BY G.UNIDADE, G.NEMPG")
                                 .arg(cfpro, catec, ctx.filtroEmpresa(QStringLiteral("B"))))};
    }
    static void gera(ArquivoSagres& arq);
};

// Each row is checked, and every fault is written to the error log with arq.erro. The record is
// still written, so a faulty row never stops the file or drops its line.
void RestosInscritos::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    // Outside January nothing is sent: the file stays empty, "generated".
    if (!ctx.janeiro())
        return;
    // When the sub-element list is absent or not loaded, the sub-element check below is skipped
    // and the code derived from DESDOBRO is written as it is.
    const ElementosDespesa* subElementos =
        ctx.cdsSubElemXML && ctx.cdsSubElemXML->carregada() ? ctx.cdsSubElemXML : nullptr;
    // A year that is not numeric reads as 0, which takes the before-2011 branch of the creditor
    // rule.
    const int exercicio = ctx.AnoExercicio.toInt();
    const QString tipo = QStringLiteral("RESTOSINSCRITOS");
    const QString solucaoHistorico =
        QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA O HISTORICO DE DESPESA");

    // front() is valid here only because the January check above guarantees the list has its one
    // selection.
    LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
    arq.porLinha(linha, [&] {
        const QString unidade = linha.texto("UNIDADE");
        const QString nempg = linha.texto("NEMPG");
        // This label, with the commitment and the entity, is the key under which most of this
        // row's errors are logged.
        const QString empenho = QStringLiteral("EMPENHO: ") + nempg + QStringLiteral("  - ENTIDADE: ")
                                + linha.texto("EMPRESA");
        const QString funcao = linha.texto("FUNCAO");
        const QString subfuncao = linha.texto("SUBFUNCAO");
        const QString programa = linha.texto("PROGRAMA");
        const QString projativ = linha.texto("PROJATIV");
        const QString categoria = linha.texto("CATEGORIA");
        const QString grupo = linha.texto("GRUPO");
        const QString modalidade = linha.texto("MODALIDADE");
        const QString elemento = linha.texto("ELEMENTO");
        const QString vinculo = linha.texto("VINCODIGO_TCE");
        const QString insmf = linha.texto("INSMF");
        const QString classificacao = categoria + QLatin1Char('.') + grupo + QLatin1Char('.') + modalidade
                                      + QLatin1Char('.') + elemento;

        // 1. The expense orderer of the former unit.
        const QString agCpf = SoNumeros(linha.texto("AG_CPF"));
        // An orderer CPF with no digits stays empty, so the orderer check below reports it and the
        // field is written blank.
        const QString cpf = agCpf.trimmed().isEmpty() ? QString() : FormataCodigo(agCpf, 11);
        // 3. The unit and the link.
        const bool unidade99 = unidade.startsWith(QLatin1String("99"));
        if (unidade.isEmpty() || unidade99)
            arq.erro(Seq, tipo, empenho, QStringLiteral("EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA INVÁLIDA"),
                     QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA A "
                                    "UNIDADE ORÇAMENTÁRIA"));
        // A link with no digits, for example a missing VINCODIGO_TCE, is logged but still written
        // as it is.
        if (SoNumeros(vinculo).trimmed().isEmpty())
            arq.erro(Seq, tipo, empenho, ErroVinculo, SolucaoVinculo);
        // 4. The creditor's document: each row its own, also for a unit
        //    beginning with 99, whose checks are skipped.
        QString documento;
        if (classificacaoSemCredor(classificacao)) {
            documento = QStringLiteral("00000000000000");
        } else {
            // The document is the cleaned INSMF, or the CODIF when INSMF cleans to empty. From
            // 2011 on, an INSMF with no digits is an error outside 99 units. Before 2011 it is not
            // an error, but an empty INSMF becomes fourteen nines. For example, with a blank INSMF
            // the year 2010 writes "99999999999999", while 2012 writes the CODIF and logs an
            // error.
            const QString limpo = LimpaTexto(insmf);
            documento = FormataCodigo(limpo.isEmpty() ? LimpaTexto(linha.texto("CODIF")) : limpo, 14);
            if (exercicio >= 2011) {
                if (!unidade99 && SoNumeros(insmf).isEmpty())
                    arq.erro(Seq, tipo, linha.texto("CODIF"), QStringLiteral("CPF/CNPJ CREDOR INVALIDO"),
                             QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES"));
            } else if (limpo.isEmpty()) {
                documento = QStringLiteral("99999999999999");
            }
        }
        if (!unidade99) {
            // 5. The orderer.
            if (LimpaTexto(cpf).trimmed().isEmpty())
                arq.erro(Seq, tipo, unidade, QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"),
                         QStringLiteral("INFORME NESSE MÓDULO NO MENU \"CADASTROS AUXILIARES\"> \"CADASTRO DE "
                                        "ORDENADORES DE DESPESA"));
            // 6. The programme of the former year.
            if (funcao.isEmpty() || subfuncao.isEmpty() || programa.isEmpty() || projativ.isEmpty())
                arq.erro(Seq, tipo, empenho, QStringLiteral("EMPENHO - FUNCAO, SUB, PROG,PROJATIV IVALIDO"),
                         SolucaoEmpenhos);
            // PROJATIV_VALID comes from the LEFT JOIN on TABPROJATIV, so it is missing when the
            // code has no row there. An empty code gets its own message, and any other code is
            // named in the message.
            if (linha.texto("PROJATIV_VALID").isEmpty()) {
                if (projativ.isEmpty())
                    arq.erro(Seq, tipo, empenho, QStringLiteral("EMPENHO - PROJETO ATIVIDADE NAO PODE SER VAZIO"),
                             SolucaoEmpenhos);
                else
                    arq.erro(Seq, tipo, empenho,
                             QStringLiteral("EMPENHO - PROJETO ATIVIDADE INVALIDO(") + projativ + QLatin1Char(')'),
                             SolucaoEmpenhos);
            }
        }
        // 2 and 7. The bidding modality and number, as the commitments of the year have them.
        const QString modalidadeLicit = ModalidadeLicitacao(linha.texto("LICIT"));
        // The bidding number is formatted according to the modality derived just above, so the two
        // always agree.
        const QString numlic = NumeroLicitacao(linha.texto("NUMLIC"), modalidadeLicit);
        // 8. The kind of commitment.
        const QString tpem = linha.texto("TPEM").trimmed();
        // Kinds EX, OR and AD map to 1, ES and RD to 2, and GL to 3. Any other kind writes a
        // single blank.
        QString tipoEmpenho = QStringLiteral(" ");
        if (tpem == QLatin1String("EX") || tpem == QLatin1String("OR") || tpem == QLatin1String("AD"))
            tipoEmpenho = QStringLiteral("1");
        else if (tpem == QLatin1String("ES") || tpem == QLatin1String("RD"))
            tipoEmpenho = QStringLiteral("2");
        else if (tpem == QLatin1String("GL"))
            tipoEmpenho = QStringLiteral("3");
        // 9. The element and the history.
        const QString elementoAparado = elemento.trimmed();
        // The element is checked only when the element list exists and the element is not empty,
        // so an empty element passes this check silently.
        if (ctx.cdsElemXML && !elementoAparado.isEmpty() && !ctx.cdsElemXML->contem(elementoAparado))
            arq.erro(Seq, tipo, empenho, QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO"),
                     QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA O "
                                    "ELEMENTO DE DESPESA"));
        // Line breaks are removed and the text is cleaned before it is cut to 510 characters, the
        // width of its field.
        const QString historico = LimpaTexto(RemoveQuebraLinha(linha.texto("PRODU"))).left(510);
        const QString historicoAparado = historico.trimmed();
        // The checks use the trimmed text, so a history of spaces counts as empty, while the
        // untrimmed text is what gets written.
        if (historicoAparado.isEmpty())
            arq.erro(Seq, tipo, empenho, QStringLiteral("HISTÓRICO É DE PREENCHIMENTO OBRIGATÓRIO"), solucaoHistorico);
        else if (historicoAparado.size() < 50)
            arq.erro(Seq, tipo, empenho, QStringLiteral("HISTÓRIO MENOR QUE 50 CARACTERES"), solucaoHistorico);
        // 10. The sub-element, checked against the court's list when there is one.
        const QString desdobro = linha.texto("DESDOBRO");
        // DESDOBRO "01" becomes "001", and an empty DESDOBRO becomes "999".
        QString subElemento = desdobro.isEmpty() ? QStringLiteral("999") : QStringLiteral("0") + desdobro;
        // A sub-element missing from the list is replaced by "999". The error is logged only when
        // "999" is not listed for that element either. For example, with element 11 listing only
        // 999, desdobro 07 is written as 999 and logs no error.
        if (subElementos && !subElementos->contem(elemento, FormataCodigo(subElemento, 3))) {
            if (!subElementos->contem(elemento, QStringLiteral("999")))
                arq.erro(Seq, tipo, nempg,
                         QStringLiteral("SUBELEMENTO INFORMADO NO EMPENHO - [") + classificacao + QStringLiteral(" (")
                             + subElemento + QStringLiteral(") ] NÃO É VÁLIDO"),
                         QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\", 1-EMPENHOS"));
            subElemento = QStringLiteral("999");
        }

        const QDate datae = linha.data("DATAE");
        RegistroSagres r;
        // The order and width of each call is the record layout, so changing any width shifts
        // every later field. The element is written twice, and an empty orderer CPF leaves eleven
        // blanks.
        r.zeros()
            .fixo(anoData(datae), 4)
            .zerosEsquerda(unidade, 10)
            .codigo(funcao, 2)
            .codigo(subfuncao, 3)
            .codigo(programa, 4)
            .codigo(projativ, 6)
            .codigo(linha.texto("TIPO_ACAO"), 1)
            .zeros()
            .codigo(categoria, 1)
            .codigo(grupo, 1)
            .codigo(modalidade, 2)
            .codigo(elemento, 2)
            .branco(subElemento, 3)
            .codigo(modalidadeLicit, 2)
            .codigo(numeroEmpenho(ctx, nempg), 7)
            .branco(tipoEmpenho, 1)
            .data(datae)
            .valor(linha.dinheiro("VADEM"), 16)
            .branco(historico, 510)
            .branco(documento, 14)
            .branco(vinculo, 2)
            .valor(linha.dinheiro("PROCESSADO"), 16)
            .valor(linha.dinheiro("NPROCESSADO"), 16)
            .branco(cpf, 11)
            .branco(numlic, 9)
            .codigo(elemento, 2)
            .fixo(QStringLiteral("00000000"), 8)
            .zeros();
        arq.escreve(r);
    });
}

// ---- 25. EstornoRestos.txt --------------------------------------------------------

struct EstornoRestos {
    // This is the sequence number for the error log, matching the catalogue title "23.
    // CANCELAMENTORESTO" of file 25.
    static constexpr int Seq = 23;

    // Every annulment row of the month counts, also two that agree in every
    // column written.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Negative VADEM rows dated in the month on ledger-3211 allocations are the annulments.
        // The self-join through PKEMPA supplies the annulled commitment's number (NUMEST) and its
        // date (DATAE), while the annulment's own date is read as DATAEST.
        return {selecao(ctx, QStringLiteral(
                                 "SELECT A.PKEMP, A.CODLO_ANT AS UNIDADE, X.NEMPG AS NUMEST, X.DATAE, A.NEMPG, "
                                 "A.DATAE AS DATAEST, A.VADEM, A.PRODU "
                                 "FROM DESPES A "
                                 "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                 "LEFT JOIN DESPES X ON X.PKEMP = A.PKEMPA "
                                 "WHERE A.VADEM < 0 AND A.DATAE >= :INI AND A.DATAE <= :FIM %1 "
                                 "AND B.BALCO LIKE '3211%' "
                                 "ORDER BY A.PKEMP")
                                 .arg(ctx.filtroEmpresa(QStringLiteral("B"))))};
    }
    static void gera(ArquivoSagres& arq);
};

void EstornoRestos::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
    arq.porLinha(linha, [&] {
        const QString nempg = linha.texto("NEMPG");
        const QString numest = linha.texto("NUMEST");
        // An annulment whose annulled commitment is gone is still sent, with
        // an empty number and year, and named in the error log.
        if (numest.isEmpty())
            arq.erro(Seq, QStringLiteral("CANCELAMENTORESTO"), QStringLiteral("EMPENHO: ") + nempg,
                     QStringLiteral("EMPENHO ANULADO NÃO ENCONTRADO"),
                     QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA O "
                                    "EMPENHO ANULADO"));
        // An empty history is written as "NAO INFORMADO". Any other history has its line breaks
        // removed, is cleaned and is cut to the 120-character field.
        const QString produ = linha.texto("PRODU");
        const QString historico = produ.isEmpty() ? QStringLiteral("NAO INFORMADO")
                                                  : LimpaTexto(RemoveQuebraLinha(produ)).left(120);
        RegistroSagres r;
        // The year comes from the annulled commitment's date, so an annulment whose commitment is
        // not found gets "0000" through anoData.
        r.zeros()
            .fixo(anoData(linha.data("DATAE")), 4)
            .zerosEsquerda(linha.texto("UNIDADE"), 10)
            .codigo(numeroEmpenho(ctx, numest), 7)
            .codigo(numeroEmpenho(ctx, nempg), 7)
            .data(linha.data("DATAEST"))
            .valor(linha.dinheiro("VADEM"), 16)
            .texto(historico, 120)
            .fixo(QStringLiteral("0"), 1)
            .zeros();
        arq.escreve(r);
    });
}

// ---- 26 and 27. PagamentosRestos.txt, ItemPagamentosRestos.txt --------------------

// The month's payment splits of carried-over payables on a registered
// account; a cash account (ledger 3111) is written as twelve zeros of class 1.
QString pagamentosRestos(const ContextoSagres& ctx, const QString& colunas, const QString& juncao)
{
    // %1 adds columns and %2 adds joins, while the filters and the order by NEMPG and then ID stay
    // the same for files 26 and 27. Only positive splits are read. The extra inner join of file 27
    // leaves out splits whose allocation has no VINCODIGO row, which file 26 still lists.
    return QStringLiteral("SELECT B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, B.DATAE, A.DTLAN%1 "
                          "FROM RATEIO_PAGAMENTO A "
                          "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                          "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                          "INNER JOIN DESCON D ON D.CONTA = A.CONTA%2 "
                          "WHERE A.DTLAN >= :INI AND A.DTLAN <= :FIM %3 AND C.BALCO LIKE '3211%' AND A.VALOR > 0 "
                          "ORDER BY 2, 3")
        .arg(colunas, juncao, ctx.filtroEmpresa(QStringLiteral("C")));
}

// Files 26 and 27 log under the same type and sequence 24, matching their two catalogue titles
// that both start "24.".
const QString TipoPagamentos = QStringLiteral("PAGAMENTOSRESTOS");
constexpr int SeqPagamentos = 24;

// A unit with no digits is only logged. The caller still writes the record with that unit.
void unidadeDoPagamento(ArquivoSagres& arq, const QString& unidade, const QString& nempg)
{
    if (SoNumeros(unidade).trimmed().isEmpty())
        arq.erro(SeqPagamentos, TipoPagamentos, QStringLiteral("EMPENHO: ") + nempg,
                 QStringLiteral("UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO"),
                 QStringLiteral("INFORME NO MÓDULO CONTAS \"DESPESA\"> \"EMPENHO\"> CAMPO \"LOCAL\""));
}

struct PagamentosRestos {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        return {selecao(ctx, pagamentosRestos(ctx, QString(), QString()))};
    }
    static void gera(ArquivoSagres& arq);
};

// Each split of the month yields one header record, with the commitment's year, unit, number,
// split ID and payment date.
void PagamentosRestos::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
    arq.porLinha(linha, [&] {
        const QString unidade = linha.texto("UNIDADE");
        const QString nempg = linha.texto("NEMPG");
        unidadeDoPagamento(arq, unidade, nempg);
        RegistroSagres r;
        r.zeros()
            .fixo(anoData(linha.data("DATAE")), 4)
            .zerosEsquerda(unidade, 10)
            .codigo(numeroEmpenho(ctx, nempg), 7)
            .codigo(linha.texto("ID"), 7)
            .data(linha.data("DTLAN"))
            .zeros();
        arq.escreve(r);
    });
}

struct ItemPagamentosRestos {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        return {selecao(ctx, pagamentosRestos(
                                 ctx,
                                 QStringLiteral(", A.VALOR, "
                                                "CASE WHEN D.BALCO LIKE '3111%' THEN '000000000000' ELSE A.CONTA END "
                                                "AS CONTA, D.BALCO, A.CHEQN, "
                                                "CASE WHEN D.BALCO LIKE '3111%' THEN '1' ELSE D.CLASSPI END AS CLASSPI, "
                                                "V.VINCODIGO_TCE"),
                                 QStringLiteral(" INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO "
                                                "AND V.VINCODIGO = B.VINCODIGO")))};
    }
    static void gera(ArquivoSagres& arq);
};

// The numbering object lives outside the per-row lambda, so its state carries from one row to the
// next for the whole file.
void ItemPagamentosRestos::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
    NumeracaoItemRestos itens;
    arq.porLinha(linha, [&] {
        const QString unidade = linha.texto("UNIDADE");
        const QString nempg = linha.texto("NEMPG");
        const QString id = linha.texto("ID");
        const QString vinculo = linha.texto("VINCODIGO_TCE");
        if (SoNumeros(vinculo).trimmed().isEmpty())
            arq.erro(SeqPagamentos, TipoPagamentos, QStringLiteral("EMPENHO: ") + nempg, ErroVinculo, SolucaoVinculo);
        unidadeDoPagamento(arq, unidade, nempg);
        // Rows are ordered by NEMPG and then ID, so two splits with the same unit, commitment and
        // ID are adjacent and get items 1 and 2.
        const int item = itens.proximo(unidade, nempg, id);
        // Only a BALCO of exactly "311101" is replaced here. Other 3111 ledgers already arrive as
        // twelve zeros from the query's CASE.
        const QString conta = linha.texto("BALCO") == QLatin1String("311101") ? QStringLiteral("000000000000")
                                                                             : linha.texto("CONTA").trimmed();
        RegistroSagres r;
        r.zeros()
            .fixo(anoData(linha.data("DATAE")), 4)
            .zerosEsquerda(unidade, 10)
            .codigo(numeroEmpenho(ctx, nempg), 7)
            .codigo(id, 7)
            .codigoSinal(FormataValor(linha.dinheiro("VALOR"), 2), 16)
            .codigo(conta, 12)
            .codigo(linha.texto("CHEQN"), 6)
            .fixo(QStringLiteral("00000000000"), 11)
            .fixo(QStringLiteral("000"), 3)
            .fixo(QStringLiteral("000000"), 6)
            .fixo(QStringLiteral("000000000000"), 12)
            .codigo(vinculo, 2)
            .branco(linha.texto("CLASSPI"), 1)
            .codigo(QString::number(item), 7)
            .zeros();
        arq.escreve(r);
    });
}

// ---- 28. RetencaoRestos.txt -------------------------------------------------------

struct RetencaoRestos {
    // The month's withholdings of each carried-over commitment, one group per
    // kind of withholding (of the revenue allocation each was collected
    // into), with the commitment's first discount payment of the month.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // The month's RECEIT rows tied to a commitment are summed by unit, commitment, PKEMP, date
        // and TIPO. TIPO is 1 for revenue codes starting "1113.05", 2 for "1112.04", and 5
        // otherwise, including a missing allocation. Groups summing to zero are dropped. The WHERE
        // on C.BALCO also drops rows without a DESDIS match despite the LEFT JOIN. ID is NULL when
        // the commitment had no DESCONTO split in the month.
        return {selecao(ctx, QStringLiteral(
            "SELECT G.UNIDADE, G.NEMPG, G.PKEMP, G.DATAE, G.TIPO, G.VAREC, "
            "(SELECT FIRST 1 R.ID FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = G.PKEMP AND R.DTLAN >= :INI "
            "AND R.DTLAN <= :FIM AND R.CHEQN = 'DESCONTO' ORDER BY R.ID) AS ID "
            "FROM (SELECT B.CODLO_ANT AS UNIDADE, B.NEMPG, A.PKEMP, B.DATAE, "
            "CASE SUBSTRING(COALESCE(D.CODRE, '') FROM 1 FOR 7) WHEN '1113.05' THEN '1' WHEN '1112.04' THEN '2' "
            "ELSE '5' END AS TIPO, "
            "SUM(A.VAREC) AS VAREC "
            "FROM RECEIT A "
            "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
            "LEFT JOIN DESDIS C ON C.FICHA = B.FICHA "
            "LEFT JOIN RECDIS D ON D.FICHA = A.FICHA "
            "WHERE A.DTLAN >= :INI AND A.DTLAN <= :FIM %1 AND C.BALCO LIKE '3211%' "
            "GROUP BY 1, 2, 3, 4, 5 HAVING SUM(A.VAREC) <> 0) G "
            "ORDER BY G.NEMPG, G.PKEMP, G.TIPO")
                                 .arg(ctx.filtroEmpresa(QStringLiteral("C"))))};
    }
    static void gera(ArquivoSagres& arq);
};

// One record is written per group, with no checks and nothing logged.
void RetencaoRestos::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
    arq.porLinha(linha, [&] {
        RegistroSagres r;
        // TIPO holds one character but is written in a two-position field by codigo.
        r.zeros()
            .fixo(anoData(linha.data("DATAE")), 4)
            .zerosEsquerda(linha.texto("UNIDADE"), 10)
            .codigo(numeroEmpenho(ctx, linha.texto("NEMPG")), 7)
            .codigo(linha.texto("ID"), 7)
            .valor(linha.dinheiro("VAREC"), 16)
            .codigo(linha.texto("TIPO"), 2)
            .zeros();
        arq.escreve(r);
    });
}

const RegistraGeradorSagres arquivo24({24, &RestosInscritos::gera, &RestosInscritos::selecoes, nullptr,
                                       ListaElementos | ListaSubElementos});
const RegistraGeradorSagres arquivo25({25, &EstornoRestos::gera, &EstornoRestos::selecoes});
const RegistraGeradorSagres arquivo26({26, &PagamentosRestos::gera, &PagamentosRestos::selecoes});
const RegistraGeradorSagres arquivo27({27, &ItemPagamentosRestos::gera, &ItemPagamentosRestos::selecoes});
const RegistraGeradorSagres arquivo28({28, &RetencaoRestos::gera, &RetencaoRestos::selecoes});

} // namespace

} // namespace vivez
