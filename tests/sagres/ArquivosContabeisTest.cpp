// Files 29 to 33 on a small accounting database: whole records computed by
// hand under both decimal separators, and what the numbering of the month's
// accounting entries leaves in the database.
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "data/Conexao.h"
#include "sagres/ArquivosContabeis.h"
#include "sagres/CatalogoSagres.h"
#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"

#include "platform/Locale.h"
#include "platform/TextoAnsi.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <thread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;
using teste::executa;
using teste::linhas;

namespace {

QString esp(const QString& s, int n)
{
    EXPECT_LE(s.size(), n) << s.toStdString();
    return s + QString(n - s.size(), QLatin1Char(' '));
}

const QString Z6 = QStringLiteral("000000");
const QString Z11 = QString(11, QLatin1Char('0'));

// An amount of 16 characters: a comma stays, a full stop is taken out.
QString valor(const char* v, QChar separador)
{
    QString t = QString::fromLatin1(v);
    t = separador == QLatin1Char(',') ? t.replace('.', ',') : t.remove('.');
    return QString(16 - t.size(), QLatin1Char('0')) + t;
}

QStringList ordena(QStringList l)
{
    l.sort();
    return l;
}

// An accounting line: SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, CREDI, DEBIT, DISCRI, SEQ_SAGRES.
QString linha(int seq, int ug, const char* data, const char* ie, const char* evento, const char* chave, const char* balco,
              const char* credi, const char* debit, const QString& discri, const char* seqSagres = "NULL")
{
    return QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, CREDI, DEBIT, DISCRI, "
                          "SEQ_SAGRES) VALUES (%1, %2, '%3', %4, '%5', '%6', %7, %8, %9, %10, %11)")
        .arg(seq)
        .arg(ug)
        .arg(QLatin1String(data), QLatin1String(ie), QLatin1String(evento), QLatin1String(chave),
             QLatin1String(balco), QLatin1String(credi), QLatin1String(debit), discri, QLatin1String(seqSagres));
}

// 'Liquidação', a line break, 'nº 10 - ' and 160 letters: 180 characters.
const QString HistoricoLongo = QStringLiteral("'Liquidação' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'nº 10 - ' || '%1'")
                                   .arg(QStringLiteral("ABCDEFGHIJ").repeated(16));

void carrega(Conexao& db)
{
    executa(db, {
        "INSERT INTO CADCLI (EMPRESA, CLNT1, MEXER, EST) VALUES (1, 'MUNICIPIO', 2013, 'PE')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', '1', 2)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA', '2', 150)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO', '3', NULL)",

        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CLASSPI, SALDOINICIAL) VALUES ('12345-6', 1, '111', '1', 1500.25)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CLASSPI, SALDOINICIAL) VALUES ('99', 2, '111', NULL, -20.50)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CLASSPI, SALDOINICIAL) VALUES ('SEMBALCO', 1, NULL, '3', 0)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CLASSPI, SALDOINICIAL) VALUES ('CX1', 1, '311101', '1', 100)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CLASSPI, SALDOINICIAL) VALUES ('CX2', 2, '311101', '1', 50)",
        // Outside the entities of the run.
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CLASSPI, SALDOINICIAL) VALUES ('77777', 3, '111', '2', 999)",

        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (1, '12345-6', '2013-01-10', 1000, 0)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (2, '12345-6', '2013-03-31', 0, 200.50)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (3, '12345-6', '2013-04-01', 5000, 0)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (4, '99', '2013-03-05', 0, 30)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (5, 'CX1', '2013-02-01', 70.10, 0)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (6, 'CX2', '2013-03-01', 10, 5)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (7, '77777', '2013-03-01', 10, 0)",

        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(1, '12345-6', 1, 'Cheque a compensar - fornecedor \"A\"', '2013-03-10', '000123', 0, 250, NULL)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(2, '12345-6', 2, NULL, '2013-03-10', NULL, 80, 0, NULL)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(3, '12345-6', 3, 'TARIFA', '2013-03-05', 'DEB', 0, 12.34, NULL)",
        // Not listed: kind 0, a zero amount, a cash account, before the
        // month, settled within the month, another entity.
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(4, '12345-6', 0, 'NOTA', '2013-03-10', NULL, 50, 0, NULL)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(5, '12345-6', 4, 'ZERO', '2013-03-11', NULL, 0, 0, NULL)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(6, 'CX1', 1, 'CAIXA', '2013-03-10', NULL, 10, 0, NULL)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(7, '12345-6', 4, 'ANTIGO', '2013-02-28', NULL, 5, 0, NULL)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(8, '12345-6', 1, 'CONCILIADO', '2013-03-02', '5', 0, 9, '2013-03-20')",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(9, '77777', 1, 'FUNDO', '2013-03-10', '7', 0, 9, NULL)",
        "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(10, '99', 4, 'CREDITO', '2013-03-31', '12A', 1.5, 0, NULL)",

        "INSERT INTO CONPLA_TCE (BALCO, TITCO, GRUPO) VALUES ('111110100', 'CAIXA', 'P')",
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, GRUPO) VALUES ('411210100', 'RECEITA', 'P')",
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, GRUPO) VALUES ('622110000', 'CREDITO DISPONIVEL', 'O')",
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, GRUPO) VALUES ('622130100', 'EMPENHADO A LIQUIDAR', 'O')",
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, GRUPO) VALUES ('622130300', 'LIQUIDADO A PAGAR', 'O')",
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, GRUPO) VALUES ('821110000', 'CONTROLE', 'C')",

        // Entry of commitment EMP1: four lines of the city hall (two of them
        // of another system) and two of the chamber under the same key.
        linha(10, 1, "2013-03-05", "1", "1.01", "EMP1", "'622110000'", "0", "100", "'Empenho 1 - material'", "5"),
        linha(11, 1, "2013-03-05", "1", "1.01", "EMP1", "'622130100'", "100", "0", "'Empenho 1 - material'"),
        linha(12, 1, "2013-03-05", "1", "1.01", "EMP1", "'821110000'", "0", "7", "'Empenho 1 - material'"),
        linha(13, 1, "2013-03-05", "1", "1.01", "EMP1", "'821110000'", "7", "0", "'Empenho 1 - material'"),
        linha(50, 2, "2013-03-05", "1", "1.01", "EMP1", "'622110000'", "0", "60", "'Empenho câmara'"),
        linha(51, 2, "2013-03-05", "1", "1.01", "EMP1", "'622130100'", "60", "0", "'Empenho câmara'"),
        // Revenue in cash (kind 2 is still an entry of kind 1): one history missing.
        linha(20, 1, "2013-03-05", "2", "4.01", "REC1", "'111110100'", "150", "0", "NULL"),
        linha(21, 1, "2013-03-05", "2", "4.01", "REC1", "'411210100'", "0", "150", "'Arrecadação'"),
        // Nets to zero on its only account.
        linha(30, 1, "2013-03-06", "1", "1.01", "EMP2", "'622110000'", "0", "40", "'Estorno'"),
        linha(31, 1, "2013-03-06", "1", "1.01", "EMP2", "'622110000'", "40", "0", "'Estorno'"),
        // Kind 3: numbered, written only in December.
        linha(40, 1, "2013-03-07", "40", "9.01", "ENC", "'622110000'", "0", "5", "'Encerramento'"),
        linha(41, 1, "2013-03-07", "40", "9.01", "ENC", "'622130100'", "5", "0", "'Encerramento'"),
        // Liquidation with a long history.
        linha(80, 1, "2013-03-08", "5", "2.01", "LIQ1", "'622130100'", "0", "1234.56", HistoricoLongo),
        linha(81, 1, "2013-03-08", "5", "2.01", "LIQ1", "'622130300'", "1234.56", "0", HistoricoLongo),
        // Accounts outside the court chart: no number, even the old one goes.
        linha(60, 1, "2013-03-05", "1", "1.01", "EMP1", "'999999999'", "3", "0", "'Fora do plano'", "5"),
        linha(61, 1, "2013-03-05", "1", "1.01", "EMP1", "NULL", "3", "0", "'Sem conta'"),
        // Another month keeps its number.
        linha(70, 1, "2013-04-01", "1", "1.01", "EMP9", "'622110000'", "0", "1", "'Abril'", "777"),

        "ALTER SEQUENCE GEN_CONPLA_SAGRES_ID RESTART WITH 100",
    });
}

class ArquivosContabeis : public TesteComBanco {
protected:
    void SetUp() override
    {
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        ctx.conexao = &con;
        ctx.defineEmpresas({1, 2}, true);   // the city hall with the other entities
        ctx.empresa = 1;
        ctx.status = &status;
        ctx.log = &log;
        ctx.processaEventos = [] {};
        preparaMes(3);
        carrega(con);
    }
    void TearDown() override
    {
        NumeracaoLancamentos::desfaz(ctx);
        fixaSeparadorDecimal(QChar());
    }

    void preparaMes(int mes)
    {
        ctx.definePeriodo(mes, "2013");
        ASSERT_TRUE(ctx.definePrefixo("2", saida.path() + "/"));
        status.definePasta(ctx.pasta);
    }

    // The files, then the numbering kept, as a run does once its files are
    // in the folder.
    void gera(std::initializer_list<int> arquivos)
    {
        GeradorSagres g(ctx);
        for (int n : arquivos)
            g.geraArquivo(n);
        NumeracaoLancamentos::conclui(ctx);
    }

    QString caminho(int n) const { return ctx.CaminhoTXT + ItemCatalogo(n).arquivo; }

    QStringList registros(int n)
    {
        const ItemCatalogoSagres& item = ItemCatalogo(n);
        QFile f(caminho(n));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << item.arquivo.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << item.arquivo.toStdString();
        QStringList r;
        for (const QByteArray& b : bytes.split('\n')) {
            if (b.isEmpty())
                continue;
            r << deAnsi(b.chopped(1));
            EXPECT_EQ(item.tamanhoRegistro, r.last().size()) << r.last().toStdString();
        }
        return r;
    }

    EstadoArquivoSagres estado(int n) const
    {
        for (const LinhaStatusSagres& l : status.linhas())
            if (l.arquivo == ctx.PREFIXO + ItemCatalogo(n).arquivo)
                return l.estado;
        ADD_FAILURE() << "no status row for file " << n;
        return EstadoArquivoSagres::Preenchendo;
    }

    QStringList numeros() { return linhas(con, "SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE ORDER BY SEQUENCIA"); }

    QTemporaryDir saida;
    Conexao con{"contabeis"};
    ContextoSagres ctx;
    ListaStatusSagres status;
    LogErrosSagres log;
};

class ArquivosContabeisSeparador : public ArquivosContabeis, public ::testing::WithParamInterface<QChar> {};

// Entries of the March fixture once numbered from 100: EMP1 101, REC1 102,
// EMP2 103, LIQ1 104 (kind 2), ENC 105 (kind 3).
const QStringList NumerosDeMarco = {
    "10|101", "11|101", "12|101", "13|101", "20|102", "21|102", "30|103", "31|103", "40|105", "41|105",
    "50|101", "51|101", "60|<null>", "61|<null>", "70|777", "80|104", "81|104",
};

// The March numbers after a second numbering drew `n` numbers more.
QStringList renumerados(int n)
{
    QStringList r = NumerosDeMarco;
    for (QString& l : r) {
        const QStringList c = l.split('|');
        if (c[1] != "<null>" && c[1] != "777")
            l = c[0] + "|" + QString::number(c[1].toInt() + n);
    }
    return r;
}

QString historicoLongo()
{
    return QStringLiteral("LIQUIDACAON\u00BA 10 ") + QStringLiteral("ABCDEFGHIJ").repeated(13);
}

} // namespace

TEST_P(ArquivosContabeisSeparador, MarchRecordsOfFilesTwentyNineToThirtyThree)
{
    const QChar s = GetParam();
    fixaSeparadorDecimal(s);
    gera({29, 30, 31, 32, 33});

    // 29: by account, date and reconciliation group (descending); running number from 1.
    EXPECT_EQ(QStringList({
                  Z6 + "000000123456" + "00000001" + "3" + esp("TARIFA", 150) + "05032013" + Z11 + valor("12.34", s) + "1" + "4" + Z6,
                  Z6 + "000000123456" + "00000002" + "5" + esp("SEM DESCRICAO", 150) + "10032013" + Z11 + valor("80.00", s) + "1" + "4" + Z6,
                  Z6 + "000000123456" + "00000003" + "2" + esp("CHEQUE A COMPENSAR FORNECEDOR A", 150) + "10032013" + Z11 + valor("250.00", s) + "1" + "1" + Z6,
                  Z6 + "000000000099" + "00000004" + "4" + esp("CREDITO", 150) + "31032013" + Z11 + valor("1.50", s) + " " + "1" + Z6,
              }),
              registros(29));
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(29));

    // 30: bank accounts (a negative balance without its sign) and one record per cash account code.
    EXPECT_EQ(ordena({
                  Z6 + "000000123456" + valor("1500.25", s) + "1" + Z6,
                  Z6 + "000000000099" + valor("20.50", s) + " " + Z6,
                  Z6 + "0000SEMBALCO" + valor("0.00", s) + "3" + Z6,
                  Z6 + "000000000000" + valor("150.00", s) + "1" + Z6,
              }),
              ordena(registros(30)));

    // 31: balances at the end of the month; the cash accounts summed in one last record.
    const QStringList saldos = registros(31);
    ASSERT_EQ(3, saldos.size());
    EXPECT_EQ(ordena({Z6 + "000000123456" + valor("799.50", s) + "1" + Z6, Z6 + "000000000099" + valor("30.00", s) + " " + Z6}),
              ordena(saldos.mid(0, 2)));
    EXPECT_EQ(Z6 + "000000000000" + valor("75.10", s) + "1" + Z6, saldos.at(2));

    // 32: the city hall's entries that move an account; not the one netting
    // to zero, nor the kind 3 outside December.
    EXPECT_EQ(ordena({
                  Z6 + "00000101" + "05032013" + "1" + "1" + esp("EMPENHO 1 MATERIAL", 150) + "000002" + Z6,
                  Z6 + "00000102" + "05032013" + "1" + "1" + esp("HISTÓRICO NÃO INFORMADO", 150) + "000002" + Z6,
                  Z6 + "00000104" + "08032013" + "1" + "2" + esp(historicoLongo(), 150) + "000002" + Z6,
              }),
              ordena(registros(32)));
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(32));

    // 33: net amount per entry and account; the cash account under the entity's
    // cash account; credits on side 2, debits on side 1.
    EXPECT_EQ(ordena({
                  Z6 + "00000101" + "62211000000000000000" + "1" + valor("100.00", s) + "000002" + Z6,
                  Z6 + "00000101" + "62213010000000000000" + "2" + valor("100.00", s) + "000002" + Z6,
                  Z6 + "00000102" + "11111980000000000000" + "2" + valor("150.00", s) + "000002" + Z6,
                  Z6 + "00000102" + "41121010000000000000" + "1" + valor("150.00", s) + "000002" + Z6,
                  Z6 + "00000104" + "62213010000000000000" + "1" + valor("1234.56", s) + "000002" + Z6,
                  Z6 + "00000104" + "62213030000000000000" + "2" + valor("1234.56", s) + "000002" + Z6,
              }),
              ordena(registros(33)));
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(33));

    // File 33 committed the numbering.
    EXPECT_FALSE(NumeracaoLancamentos::aberta(ctx));
    EXPECT_EQ(NumerosDeMarco, linhas(banco.caminhoContabil(), "SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE ORDER BY SEQUENCIA"));
    EXPECT_TRUE(log.linhas().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Separadores, ArquivosContabeisSeparador, ::testing::Values(QChar(','), QChar('.')),
                         [](const auto& info) { return info.param == QChar(',') ? std::string("Virgula") : std::string("Ponto"); });

TEST_F(ArquivosContabeis, NumberingGivesOneNumberPerEntryAndASecondRunDrawsNewOnes)
{
    EXPECT_EQ(14, NumeracaoLancamentos::numera(ctx));
    NumeracaoLancamentos::conclui(ctx);
    EXPECT_EQ(NumerosDeMarco, numeros());

    // The same month again: every line of the month renumbered from where
    // the generator stopped; other months untouched.
    NumeracaoLancamentos::numera(ctx);
    NumeracaoLancamentos::conclui(ctx);
    EXPECT_EQ(renumerados(5), numeros());
    EXPECT_EQ(QStringList({"110"}), linhas(con, "SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE"));
}

TEST_F(ArquivosContabeis, AMonthWithoutLinesDrawsNoNumber)
{
    preparaMes(6);
    EXPECT_EQ(0, NumeracaoLancamentos::numera(ctx));
    NumeracaoLancamentos::conclui(ctx);
    EXPECT_EQ(QStringList({"100"}), linhas(con, "SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE"));
    gera({32, 33});
    EXPECT_TRUE(registros(32).isEmpty());
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(32));
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(33));
}

TEST_F(ArquivosContabeis, ANumberingThatFailsIsUndoneWholeAndEndsTheRun)
{
    executa(con, {
        "CREATE EXCEPTION E_NUMERACAO 'linha recusada'",
        "CREATE TRIGGER T_NUMERACAO FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
        "IF (NEW.SEQUENCIA = 81 AND NEW.SEQ_SAGRES IS NOT NULL) THEN EXCEPTION E_NUMERACAO; END",
    });
    const QStringList antes = numeros();
    GeradorSagres g(ctx);
    try {
        g.geraArquivo(32);
        FAIL() << "the numbering should have failed";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains("linha recusada")) << e.texto().toStdString();
    }
    EXPECT_FALSE(NumeracaoLancamentos::aberta(ctx));
    // Nothing cleared, nothing numbered; no file 32 under its court name.
    EXPECT_EQ(antes, numeros());
    EXPECT_FALSE(QFile::exists(caminho(32)));
}

TEST_F(ArquivosContabeis, ASaveMadeInAnotherWindowWhileTheNumberingIsOpenStaysWhenFileThirtyTwoFails)
{
    executa(con, {
        "CREATE EXCEPTION E_NUMERACAO 'linha recusada'",
        "CREATE TRIGGER T_NUMERACAO FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
        "IF (NEW.SEQUENCIA = 81 AND NEW.SEQ_SAGRES IS NOT NULL) THEN EXCEPTION E_NUMERACAO; END",
    });
    fixaSeparadorDecimal(QLatin1Char('.'));
    const QStringList antes = numeros();
    // While the numbering holds its transaction open, another window saves
    // through the program's connection (the run's), as every save does: in
    // a guard of its own, two statements, committed.
    bool salvou = false;
    QObject::connect(&status, &ListaStatusSagres::parteIniciada, &status, [&] {
        if (salvou || !NumeracaoLancamentos::aberta(ctx))
            return;
        GuardaTransacao t(con.banco());
        con.Executa("UPDATE DESCON SET SALDOINICIAL = 123.45 WHERE CONTA = 'CX1'");
        con.Executa("UPDATE TABEMPRESA SET NOME = 'PREFEITURA MUNICIPAL' WHERE EMPRESA = 1");
        t.commit();
        salvou = true;
    });
    GeradorSagres g(ctx);
    EXPECT_THROW(g.geraArquivo(32), ErroBanco);
    ASSERT_TRUE(salvou);
    EXPECT_FALSE(NumeracaoLancamentos::aberta(ctx));
    EXPECT_FALSE(con.InTransaction());
    // The run took back its own numbering alone; the save is there for
    // every connection.
    EXPECT_EQ(antes, numeros());
    EXPECT_EQ(QStringList({"123.45|PREFEITURA MUNICIPAL"}),
              linhas(banco.caminhoContabil(),
                     "SELECT D.SALDOINICIAL, E.NOME FROM DESCON D JOIN TABEMPRESA E ON E.EMPRESA = 1 "
                     "WHERE D.CONTA = 'CX1'"));
}

TEST_F(ArquivosContabeis, TheChosenEntityAloneAlsoInTheCityHallCase)
{
    fixaSeparadorDecimal(QLatin1Char(','));
    ctx.empresa = 2;
    gera({32, 33});
    EXPECT_EQ(QStringList({Z6 + "00000101" + "05032013" + "1" + "1" + esp("EMPENHO CAMARA", 150) + "000150" + Z6}),
              registros(32));
    EXPECT_EQ(ordena({Z6 + "00000101" + "62211000000000000000" + "1" + "0000000000060,00" + "000150" + Z6,
                      Z6 + "00000101" + "62213010000000000000" + "2" + "0000000000060,00" + "000150" + Z6}),
              ordena(registros(33)));
    // All entities were numbered all the same.
    EXPECT_EQ(NumerosDeMarco, numeros());
}

TEST_F(ArquivosContabeis, DecemberWritesTheEntriesOfKindThirtyTwoAndAbove)
{
    fixaSeparadorDecimal(QLatin1Char(','));
    executa(con, {
        linha(90, 1, "2013-12-31", "40", "9.01", "ENC", "'622110000'", "0", "5", "'Encerramento do exercício'"),
        linha(91, 1, "2013-12-31", "40", "9.01", "ENC", "'622130100'", "5", "0", "'Encerramento do exercício'"),
    });
    preparaMes(12);
    gera({32, 33});
    EXPECT_EQ(QStringList({Z6 + "00000101" + "31122013" + "1" + "3" + esp("ENCERRAMENTO DO EXERCICIO", 150) + "000002" + Z6}),
              registros(32));
    EXPECT_EQ(ordena({Z6 + "00000101" + "62211000000000000000" + "1" + "0000000000005,00" + "000002" + Z6,
                      Z6 + "00000101" + "62213010000000000000" + "2" + "0000000000005,00" + "000002" + Z6}),
              ordena(registros(33)));
}

TEST_F(ArquivosContabeis, BalanceFilesEdges)
{
    fixaSeparadorDecimal(QLatin1Char(','));
    // "Não Exportar Arquivos Iniciais": file 30 empty.
    ctx.naoExportarIniciais = true;
    // Only the chosen entity: the chamber has a bank account and a cash account.
    ctx.defineEmpresas({2}, false);
    gera({30, 31});
    EXPECT_TRUE(registros(30).isEmpty());
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(30));
    EXPECT_EQ(QStringList({Z6 + "000000000099" + "0000000000030,00" + " " + Z6, Z6 + "000000000000" + "0000000000005,00" + "1" + Z6}),
              registros(31));

    // Cash accounts but no bank account: nothing at all.
    executa(con, {"DELETE FROM DESCON WHERE CONTA = '99'"});
    status.limpa();
    gera({31});
    EXPECT_TRUE(registros(31).isEmpty());
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(31));
}

TEST_F(ArquivosContabeis, ASecondNumberingWaitsForTheFirstToEnd)
{
    // The first run holds the lock (its files 32 and 33 not yet written).
    NumeracaoLancamentos::numera(ctx);
    std::atomic<bool> terminou{false};
    std::atomic<int> linhasSegunda{-1};
    QString erroSegunda;
    const QString caminhoBanco = BancoTeste::conexao(banco.caminhoContabil());
    std::thread segunda([&] {
        Conexao outra{"contabeis-segunda"};
        outra.setDatabaseName(caminhoBanco);
        ContextoSagres c;
        c.conexao = &outra;
        c.definePeriodo(3, "2013");
        try {
            linhasSegunda = NumeracaoLancamentos::numera(c);
            NumeracaoLancamentos::conclui(c);
        } catch (const Excecao& e) {
            erroSegunda = e.texto();
        }
        terminou = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_FALSE(terminou.load());
    NumeracaoLancamentos::conclui(ctx);
    segunda.join();
    EXPECT_TRUE(erroSegunda.isEmpty()) << erroSegunda.toStdString();
    EXPECT_EQ(14, linhasSegunda.load());
    // The second numbering came after the first, whole.
    EXPECT_EQ(renumerados(5), numeros());
}
