// Files 8 to 13 on a small accounting database: whole records computed by
// hand, in January and in March, under a comma and under a full stop as
// decimal separator; the relationship gate of files 8 to 10.
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "data/Conexao.h"
#include "platform/Locale.h"
#include "platform/Mensagens.h"
#include "platform/TextoAnsi.h"
#include "sagres/ArquivosReceita.h"
#include "sagres/CatalogoSagres.h"
#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

// Sorts the list it receives by value and returns it, so expected and generated records compare
// equal whatever order the generator writes them in.
QStringList ordena(QStringList l)
{
    l.sort();
    return l;
}

// Pads s with spaces on the right to exactly n characters, the width of a fixed field. For
// example, esp("ICMS", 9) gives ICMS and five spaces. A text longer than n fails the expectation,
// which names the text.
QString esp(const QString& s, int n)
{
    EXPECT_LE(s.size(), n) << s.toStdString();
    return s + QString(n - s.size(), QLatin1Char(' '));
}

// Six zeros that open and close every record built by the helpers below.
const QString Z6 = QStringLiteral("000000");

// Turns an amount written with a full stop into the 16-character field the records expect. Under a
// comma the stop becomes a comma; under a full stop it is dropped; zeros fill the left. "1000.50"
// gives nine zeros and 1000,50 under a comma, and ten zeros and 100050 under a full stop.
QString valor(const char* v, QChar separador)
{
    QString t = QString::fromLatin1(v);
    t = separador == QLatin1Char(',') ? t.replace('.', ',') : t.remove('.');
    return QString(16 - t.size(), QLatin1Char('0')) + t;
}

using teste::executa;

// Loads every fixture row in one call. The tests then change single rows with further statements,
// so each expectation below is read against these values.
void carregaReceita(Conexao& db)
{
    executa(db, {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', '1', 2)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA', '2', 150)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO', '3', NULL)",
        "INSERT INTO PARAMORC (ID, LEI) VALUES (1, '2.345')",

        // Revenue codes; a level-6 code is written with its four groups.
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1112.02.01.00', 'IMPOSTO PREDIAL', 'S')",
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1721.01.02.00', 'COTA PARTE DO FUNDO DE PARTICIPAÇÃO', 'S')",
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1722.01.01.00', 'ICMS', 'S')",
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1325.01.01.00', NULL, 'S')",
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1913.11.01.00', 'MULTAS', 'S')",
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('9510.17.21.00', 'DEDUÇÃO FUNDEB', 'S')",
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('9001.00.00.00', 'INSS RETIDO', 'S')",
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('9002.00.00.00', 'IRRF RETIDO', 'S')",
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('9003.00.00.00', 'CONSIGNAÇÕES', 'S')",

        // Budget revenue: one code of two entities and two court codes (the
        // lower court code is written); a code collected only in March; a
        // code without court code or name; one not sent; a deduction
        // allocation (left out).
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, COD_TCE, EXP_TCE) VALUES (1, 1, '1112.02.01.00', 'N', 1000.50, '11120201', 'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, COD_TCE, EXP_TCE) VALUES (2, 2, '1112.02.01.00', 'N', 200, '11120299', 'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, COD_TCE, EXP_TCE) VALUES (3, 1, '1721.01.02.00', 'N', 5000, '1721.01.02', 'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, COD_TCE, EXP_TCE) VALUES (4, 1, '1722.01.01.00', 'N', 0, '99999999', 'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, COD_TCE, EXP_TCE) VALUES (5, 1, '1325.01.01.00', 'N', 300, '', 'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, COD_TCE, EXP_TCE) VALUES (6, 3, '1913.11.01.00', 'N', 50, '19131101', 'N')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, COD_TCE, EXP_TCE) VALUES (7, 1, '9510.17.21.01', 'N', 1000, '95101721', 'S')",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 4, '2013-03-10', 10)",

        // Deductions: one without an amount, one outside 9510.
        "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE, VALOR) VALUES (3, '9510.1721.0102', '1721.01.02.00', '91721010', 1000)",
        "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE, VALOR) VALUES (1, '9510.1112.0201', '1112.02.01.00', '91112020', NULL)",
        "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE, VALOR) VALUES (1, '9520.1112.0201', '1112.02.01.00', '91112021', 5)",

        // Extra-budget revenue.
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO_TCE) VALUES (1, 1, 'INSS', '218810100')",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO_TCE) VALUES (2, 1, 'IRRF', NULL)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, COD_TCE, EXP_TCE) VALUES (20, 1, '9001.00.00.00', 'S', '218810100', '218810199', 1, '10000069', 'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, COD_TCE, EXP_TCE) VALUES (21, 2, '9001.00.00.00', 'S', '323710000', NULL, NULL, '10000099', 'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, COD_TCE, EXP_TCE) VALUES (22, 1, '9002.00.00.00', 'S', '218820000', NULL, 2, '10000054', 'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, COD_TCE, EXP_TCE) VALUES (23, 3, '9001.00.00.00', 'S', '218810100', '218810100', NULL, NULL, 'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, COD_TCE, EXP_TCE) VALUES (24, 1, '9002.00.00.00', 'S', '218820000', '218820000', NULL, NULL, 'N')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, COD_TCE, EXP_TCE) VALUES (25, 1, '9003.00.00.00', 'S', '218830000', '218830000', NULL, '', 'S')",

        // Budget units, actions, links and allocations.
        "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02001', 'EDUCAÇÃO')",
        "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('03001', 'CÂMARA')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENÇÃO', '2')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1001', 'CONSTRUÇÃO', '1')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('0005', 'OUTRA', '5')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('01', '001', 'PRÓPRIOS', '13')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('02', '002', 'FUNDEB', '5')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (40, 1, '02001', '12', '361', '0010', '2001', '3', '3', '90', '30', '01', '001', 1000, 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (41, 1, '02001', '12', '365', '0010', '1001', '4', '4', '90', '51', '01', '001', 0, 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (42, 2, '03001', '01', '031', '0001', '0005', '3', '1', '90', '39', '02', '002', 500, 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (43, 3, '03001', '01', '031', '0001', '0005', '3', '1', '90', '39', '02', '002', 500, 'N')",

        // Extra-budget expense.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, COD_TCE, EXP_TCE) VALUES (30, 1, '02001', 'S', '218810100', '218810101', 1, NULL, '20000069', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, COD_TCE, EXP_TCE) VALUES (31, 1, '02001', 'S', '321110000', NULL, NULL, 'N', '20000064', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, COD_TCE, EXP_TCE) VALUES (32, 2, '03001', 'S', '321120000', NULL, NULL, 'S', '20000064', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, COD_TCE, EXP_TCE) VALUES (33, 1, '02001', 'S', '323710000', NULL, NULL, NULL, '20000099', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, COD_TCE, EXP_TCE) VALUES (34, 1, '02001', 'S', '218820000', NULL, 2, NULL, '', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, COD_TCE, EXP_TCE) VALUES (35, 3, '02001', 'S', '218810100', '218810100', NULL, NULL, NULL, 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, COD_TCE, EXP_TCE) VALUES (36, 1, '09999', 'S', '218810100', '218810100', NULL, NULL, NULL, 'S')",

        // Decrees and budget updates.
        "INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES ('01', '10', '2013-01-02')",
        "INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES ('12', '7', '2013-03-05')",
        "INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES ('13', NULL, '2013-03-06')",
        "INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES ('14', '123456', '2013-03-15')",
        "INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES ('16', '', '2013-03-25')",
        "INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES ('17', '8', '2013-04-01')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (1, 40, '12', '1', 150.25, '2013-03-05')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (2, 40, '13', '1', -50, '2013-03-06')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (3, 41, '12', '2', 300, '2013-03-10')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (4, 41, '13', '8', 20, '2013-03-11')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (5, 42, '13', '9', -30, '2013-03-12')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (6, 42, '12', '7', 40, '2013-03-12')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (7, 40, '14', '3', 0, '2013-03-15')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (8, 43, '12', '1', 99, '2013-03-15')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (9, 40, '17', '4', 10, '2013-04-01')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (10, 40, '15', '1', 77, '2013-03-20')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (11, 40, '01', '5', 1234.56, '2013-01-02')",
    });
}

// Fixture for entities 1 and 2 of the accounting database in March 2013, writing into a temporary
// folder. Rows of entity 3 stay in the tables but fall outside every run. Every dialog is recorded
// instead of shown.
class ArquivosReceita : public TesteComBanco {
protected:
    void SetUp() override
    {
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        ctx.conexao = &con;
        ctx.defineEmpresas({1, 2}, true);
        ctx.status = &status;
        ctx.log = &log;
        ctx.processaEventos = [] {};
        // Court codes each file checks against. A sent code missing from its list is logged as
        // CODIGO RELACIONADO ... INVALIDO; in March this happens to 99999999 of allocation 4.
        receitaOrc.define({{"11120201", ""}, {"17210102", ""}, {"91721010", ""}, {"91112020", ""}, {"11120299", ""}});
        receitaExt.define({{"10000069", ""}, {"10000054", ""}});
        despesaExt.define({{"20000069", ""}, {"20000064", ""}});
        ctx.cdsReceitaOrcXML = &receitaOrc;
        ctx.cdsReceitaExtXML = &receitaExt;
        ctx.cdsDespesaExtXML = &despesaExt;
        // Each message is kept as "title | text" and answered with 0, so the tests can assert on
        // the dialogs a run raises.
        Mensagens::instalaRespondedor([this](Mensagem& m) {
            mensagens << m.titulo + QStringLiteral(" | ") + m.texto;
            return 0;
        });
        // March is the default period; a January test calls preparaMes again after loading the
        // rows.
        preparaMes(3);
    }
    void TearDown() override
    {
        Mensagens::removeRespondedor();
        // Ends every test by passing a null QChar to fixaSeparadorDecimal, whatever separator the
        // test fixed.
        fixaSeparadorDecimal(QChar());
    }

    // Sets the period before the prefix, then gives the status list the context's folder.
    // ASSERT_TRUE in a void helper only returns from the helper, so a test whose prefix fails
    // keeps running and fails later on missing files.
    void preparaMes(int mes)
    {
        ctx.definePeriodo(mes, "2013");
        ASSERT_TRUE(ctx.definePrefixo("2", saida.path() + "/"));
        status.definePasta(ctx.pasta);
    }
    // Writes files de to ate inclusive with one generator. An exception fails the assertion and
    // names the file. It also returns from gera, so the later files are not written.
    void gera(int de, int ate)
    {
        GeradorSagres g(ctx);
        for (int n = de; n <= ate; ++n)
            ASSERT_NO_THROW(g.geraArquivo(n)) << n;
    }

    // The output path is the context's text folder followed by the catalogue's file name.
    QString caminho(int n) const { return ctx.CaminhoTXT + ItemCatalogo(n).arquivo; }
    // Reads a written file as records. The file must be empty or end in CR LF. It is split at LF
    // and the empty piece after the last LF is skipped. Each record must end in CR, loses it, is
    // converted with deAnsi and must be exactly the catalogue's record length. A file that cannot
    // be opened fails the test and yields an empty list.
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
            EXPECT_TRUE(b.endsWith('\r'));
            r << deAnsi(b.chopped(1));
            EXPECT_EQ(item.tamanhoRegistro, r.last().size()) << item.arquivo.toStdString() << ": " << r.last().toStdString();
        }
        return r;
    }
    QStringList ordenados(int n) { return ordena(registros(n)); }
    // Finds the status row named by the prefix followed by the file name. Without one the test
    // fails and Preenchendo is returned, a state none of these tests expects, so the comparison
    // fails as well.
    EstadoArquivoSagres estado(int n) const
    {
        for (const LinhaStatusSagres& l : status.linhas())
            if (l.arquivo == ctx.PREFIXO + ItemCatalogo(n).arquivo)
                return l.estado;
        ADD_FAILURE() << "no status row for file " << n;
        return EstadoArquivoSagres::Preenchendo;
    }
    // Renders each log row as SEQ|TIPO|ID|ERRO, the form of the expected lists; in these runs SEQ
    // holds the file number.
    QStringList erros() const
    {
        QStringList r;
        for (const LinhaLogErros& l : log.linhas())
            r << QStringLiteral("%1|%2|%3|%4").arg(l.SEQ).arg(l.TIPO, l.ID, l.ERRO);
        return r;
    }

    // QTemporaryDir removes the folder and the written files when the fixture is destroyed.
    QTemporaryDir saida;
    Conexao con{"sagres"};
    ContextoSagres ctx;
    ListaStatusSagres status;
    LogErrosSagres log;
    // Court-code lists for files 8, 9 and 10, reached through the context's cds pointers. An
    // ElementosDespesa never given define is used later as a list that is not there.
    ElementosDespesa receitaOrc, receitaExt, despesaExt;
    QStringList mensagens;
};

// Expected file-8 record: revenue code in 9 characters, name in 80, court code in 9, then a fixed
// 20-character field.
QString rec8(const QString& codigo, const QString& nome, const QString& tce)
{
    return Z6 + esp(codigo, 9) + esp(nome, 80) + esp(tce, 9) + "62120000000000000000" + Z6;
}
// Expected record of files 9 and 10: a 20-digit account followed by an 8-digit court code.
QString rec9(const QString& balco20, const QString& tce8) { return Z6 + balco20 + tce8 + Z6; }
// Expected file-11 record: year, revenue code in 9 characters, the 16-character amount from valor,
// then the unit code. The unit code is CODAUDESP padded to six digits, so 2 gives 000002 and 150
// gives 000150.
QString rec11(const QString& codigo, const QString& v, const QString& ug)
{
    return Z6 + "2013" + esp(codigo, 9) + v + ug + Z6;
}
// Expected file-12 record. The decree field is the decree number zero-padded to five digits, then
// the year, so 12 gives 000122013. The kind takes two digits, with the one-digit kinds of
// TipoAtualizacaoOrcamentaria left-padded, so 4 gives 04.
QString rec12(const QString& unidade, const QString& funcional, const QString& tipoAcao, const QString& fonte,
              const QString& decreto, const QString& tipo, const QString& natureza, const QString& v)
{
    return Z6 + "2013" + unidade + funcional + tipoAcao + fonte + Z6 + "1" + decreto + tipo + natureza + v + Z6;
}
// Expected file-13 record: the decree, the law in the same nine-character number-and-year form,
// and the date as day, month and year.
QString rec13(const QString& decreto, const QString& lei, const QString& data)
{
    return Z6 + "2013" + decreto + lei + data + "1" + Z6;
}

// Log types of files 8 to 10; file 13 logs under DECRETOS, written inline.
const QString Tipo8 = QStringLiteral("RELACIONAMENTO RECEITA ORÇAMENTÁRIA");
const QString Tipo9 = QStringLiteral("RELACIONAMENTO RECEITA EXTRA");
const QString Tipo10 = QStringLiteral("RELACIONAMENTO DESPESA EXTRA");

// Files 9 and 10 are the same in every month.
QStringList receitaExtra()
{
    // Six extra-budget revenue rows give four records, because entity 3's row and the row flagged
    // N are not sent. The row with an empty court code is written with eight zeros. Ficha 22 has
    // no BALCO_TCE, nor does its extra, so it gets a zero account.
    return ordena({rec9("21881010000000000000", "10000069"), rec9("45112010000000000000", "10000099"),
                   rec9("00000000000000000000", "10000054"), rec9("21883000000000000000", "00000000")});
}
QStringList despesaExtra()
{
    // Records with the same court code but different accounts stay apart, as the two 20000064 rows
    // of entities 1 and 2 show. One record has neither account nor court code.
    return ordena({rec9("21881010100000000000", "20000069"), rec9("53120000000000000000", "20000064"),
                   rec9("53220000000000000000", "20000064"), rec9("35112010000000000000", "20000099"),
                   rec9("00000000000000000000", "00000000")});
}
QStringList errosExtra()
{
    // The errors of files 9 and 10 in any month. A sent court code missing from its list is logged
    // under the account of its record, cut to nine digits. For example, 10000099 of ficha 21, with
    // account 45112010000000000000, is logged as 451120100.
    return {
        "9|" + Tipo9 + "|218830000|CODIGO DA RECEITA EXTRA INVALIDO",
        "9|" + Tipo9 + "|22|CODIGO DA CONTA CONTABIL INVALIDO",
        "9|" + Tipo9 + "|451120100|CODIGO RELACIONADO DA RECEITA INVALIDO",
        "10|" + Tipo10 + "||CODIGO DA CONTA CONTABIL INVALIDO",
        "10|" + Tipo10 + "|351120100|CODIGO RELACIONADO DA DESPESA INVALIDO",
    };
}

// Runs each TEST_P once per decimal separator given by the instantiation below.
class ArquivosReceitaSeparador : public ArquivosReceita, public ::testing::WithParamInterface<QChar> {};

} // namespace

TEST_P(ArquivosReceitaSeparador, MarchRecordsOfFilesEightToThirteen)
{
    const QChar s = GetParam();
    // The separator is fixed before anything is generated, so every amount is written with it.
    fixaSeparadorDecimal(s);
    carregaReceita(con);
    gera(8, 13);

    // Codes lose their dots and take eight digits, and accents are dropped from names. The two
    // rows with expected errors get five dashes after the name, so a missing name is just the
    // dashes. Allocation 6 of entity 3 is absent.
    EXPECT_EQ(ordena({rec8("11120201", "IMPOSTO PREDIAL", "11120201"), rec8("13250101", "-----", ""),
                      rec8("17210102", "COTA PARTE DO FUNDO DE PARTICIPACAO", "17210102"),
                      rec8("17220101", "ICMS-----", "99999999")}),
              ordenados(8));
    EXPECT_EQ(receitaExtra(), ordenados(9));
    EXPECT_EQ(despesaExtra(), ordenados(10));
    // One record per allocation, carrying its TOTOR. Ficha 4, with a forecast of 0, has none, nor
    // do allocations 6 and 7. The entity-2 allocation carries unit 000150.
    EXPECT_EQ(ordena({rec11("11120201", valor("1000.50", s), "000002"), rec11("11120201", valor("200.00", s), "000150"),
                      rec11("17210102", valor("5000.00", s), "000002"), rec11("13250101", valor("300.00", s), "000002")}),
              ordenados(11));
    // The kind of each update is its own: the update of kind 7 (outside the
    // court's table) has none, whatever came before it.
    EXPECT_EQ(ordena({
                  rec12("0000002001", "123610010002001", "2", "13", "000122013", "04", "339030", valor("150.25", s)),
                  rec12("0000002001", "123610010002001", "2", "13", "000132013", "11", "339030", valor("50.00", s)),
                  rec12("0000002001", "123650010001001", "1", "13", "000122013", "09", "449051", valor("300.00", s)),
                  rec12("0000002001", "123650010001001", "1", "13", "000132013", "13", "449051", valor("20.00", s)),
                  rec12("0000003001", "010310001000005", "0", "05", "000132013", "12", "319039", valor("30.00", s)),
                  rec12("0000003001", "010310001000005", "0", "05", "000122013", "00", "319039", valor("40.00", s)),
              }),
              ordenados(12));
    // Compared unsorted, so decrees must come in number order. Only decrees dated in March appear,
    // and decree 16 appears though no update uses it. Decree 13 has no law and takes the PARAMORC
    // law 2.345 as 02345. Law 123456 is cut to 123456201. The empty law of decree 16 is written as
    // zeros and logged.
    EXPECT_EQ(QStringList({rec13("000122013", "000072013", "05032013"), rec13("000132013", "023452013", "06032013"),
                           rec13("000142013", "123456201", "15032013"), rec13("000162013", "000002013", "25032013")}),
              registros(13));

    // Errors are compared as sorted lists; the 1722 error comes from its court code 99999999,
    // which the file-8 list lacks.
    EXPECT_EQ(ordena(QStringList{
                  "8|" + Tipo8 + "|1325.01.01|CODIGO DA RECEITA INVALIDO",
                  "8|" + Tipo8 + "|1722.01.01|CODIGO RELACIONADO DA RECEITA INVALIDO",
                  "13|DECRETOS|16|NUMERO DA LEI INVALIDO",
              } + errosExtra()),
              ordena(erros()));
    // A file with any logged error ends ComErros; files 11 and 12 logged none and end Sucesso.
    for (int n : {8, 9, 10, 13})
        EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(n)) << n;
    for (int n : {11, 12})
        EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(n)) << n;
    // A run in which every sent row has a court code raises no dialog.
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_P(ArquivosReceitaSeparador, JanuaryAddsTheDeductions)
{
    const QChar s = GetParam();
    fixaSeparadorDecimal(s);
    carregaReceita(con);
    // Loading first and then moving to January reads the same rows for the other month.
    preparaMes(1);
    gera(8, 13);

    // The code collected only in March is out; the deductions are in, named
    // after the revenue they deduct.
    EXPECT_EQ(ordena({rec8("11120201", "IMPOSTO PREDIAL", "11120201"), rec8("13250101", "-----", ""),
                      rec8("17210102", "COTA PARTE DO FUNDO DE PARTICIPACAO", "17210102"),
                      rec8("97210102", "COTA PARTE DO FUNDO DE PARTICIPACAO", "91721010"),
                      rec8("91120201", "IMPOSTO PREDIAL", "91112020")}),
              ordenados(8));
    EXPECT_EQ(receitaExtra(), ordenados(9));
    EXPECT_EQ(despesaExtra(), ordenados(10));
    // A deduction without an amount adds up to zero.
    EXPECT_EQ(ordena({rec11("11120201", valor("1000.50", s), "000002"), rec11("11120201", valor("200.00", s), "000150"),
                      rec11("17210102", valor("5000.00", s), "000002"), rec11("13250101", valor("300.00", s), "000002"),
                      rec11("97210102", valor("1000.00", s), "000002"), rec11("91120201", valor("0.00", s), "000002")}),
              ordenados(11));
    // Only update 11, of decree 01 dated 2 January, falls in January. Kind 5 on allocation 40,
    // which is not zero, gives 2, written 02.
    EXPECT_EQ(QStringList({rec12("0000002001", "123610010002001", "2", "13", "000012013", "02", "339030",
                                 valor("1234.56", s))}),
              registros(12));
    // Decree 01 with law 10 becomes 000012013 and 000102013, dated 02012013.
    EXPECT_EQ(QStringList({rec13("000012013", "000102013", "02012013")}), registros(13));
    // Revenue 1722 has no January record, so its relationship error is gone; the empty court code
    // of 1325 is still logged.
    EXPECT_EQ(ordena(QStringList{"8|" + Tipo8 + "|1325.01.01|CODIGO DA RECEITA INVALIDO"} + errosExtra()),
              ordena(erros()));
}

// Names the instances Virgula and Ponto, since test names must be made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Separadores, ArquivosReceitaSeparador, ::testing::Values(QChar(','), QChar('.')),
                         [](const auto& info) { return info.param == QChar(',') ? std::string("Virgula") : std::string("Ponto"); });

// Rows flagged for sending without a court code: the file is left empty,
// listed with nothing found, and the user is told where to relate them;
// what the run found before stays (error log, a pending cancel).
TEST_F(ArquivosReceita, RelationshipGateSkipsItsFileAndKeepsTheRunsState)
{
    // One case per relationship file: the statement that leaves a sent entity-1 row of that file
    // without a court code, and the two texts its dialog names.
    struct Caso {
        int arquivo;
        const char* semCodigo;   // a row sent without a court code
        const char* tipo;
        const char* item;
    };
    // The statements accumulate, so a later case still has the earlier rows without a code, but it
    // writes only its own file.
    const Caso casos[] = {
        {8, "UPDATE RECDIS SET COD_TCE = NULL WHERE FICHA = 3", "Receita Orçamentária", "11. Relacionamento Receita Orçamentária"},
        {9, "UPDATE RECDIS SET COD_TCE = NULL WHERE FICHA = 20", "Receita Extra", "09. Relacionamento Receita Extra"},
        {10, "UPDATE DESDIS SET COD_TCE = NULL WHERE FICHA = 30", "Despesa Extra", "10. Relacionamento Despesa Extra"},
    };
    carregaReceita(con);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        executa(con, {c.semCodigo});
        // Each case starts from a fresh log, status list and message list, then logs an earlier
        // error to show that it survives.
        log.recria();
        status.limpa();
        mensagens.clear();
        log.ESCREVE_ERRO(2, "UNIDADE ORCAMENTARIA", "X", "ANTES", "");
        ctx.Parar = true;   // "Cancelar" pressed while an earlier file was written
        GeradorSagres g(ctx);
        // With Parar already set, the call is expected to end in CancelamentoSagres.
        EXPECT_THROW(g.geraArquivo(c.arquivo), CancelamentoSagres);

        // Exactly one dialog, its text filled with the case's kind and menu item.
        ASSERT_EQ(1, mensagens.size());
        EXPECT_EQ(QStringLiteral("ATENÇÃO | Existem Registro Sem Relacionamento de %1 \n\nCaso tenha Efetuado o "
                                 "Relacionamento Anteriormente basta acessar o Menu >>\nRelacionamento das Tabelas >>\n"
                                 "        %2\nentão Será Exibido a Mensagem: \n        Informações Salvas Com Sucesso!"
                                 "\n\nCaso não tenha Relacionado Ainda Será Necessário Relacionar...")
                      .arg(QString::fromUtf8(c.tipo), QString::fromUtf8(c.item)),
                  mensagens.first());
        // The file is still created, left empty and listed as SemInformacao.
        EXPECT_TRUE(QFile::exists(caminho(c.arquivo)));
        EXPECT_TRUE(registros(c.arquivo).isEmpty());
        EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(c.arquivo));
        // The gate adds no error of its own and clears neither the earlier error nor Parar.
        EXPECT_TRUE(log.HouveErro());
        EXPECT_EQ(QStringList{"2|UNIDADE ORCAMENTARIA|X|ANTES"}, erros());
        EXPECT_TRUE(ctx.Parar);
        // Cleared here so the next case starts without a pending cancel.
        ctx.Parar = false;
    }
    // A row of an entity outside the run does not hold file 9 back.
    executa(con, {"UPDATE RECDIS SET COD_TCE = '10000069' WHERE FICHA = 20"});
    mensagens.clear();
    gera(9, 9);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(receitaExtra(), ordenados(9));
}

TEST_F(ArquivosReceita, CourtCodesAreCheckedWholeAndOnlyAgainstAListThatIsThere)
{
    carregaReceita(con);
    // A court code longer than ten characters: its digits beyond the tenth count.
    executa(con, {"UPDATE RECDIS SET COD_TCE = '1112.02.01.01' WHERE FICHA IN (1, 2)"});
    gera(8, 8);
    // Without its dots, 1112.02.01.01 gives 1112020101, cut to the nine-character field as
    // 111202010. That matches no listed code, and the error names the revenue by the first ten
    // characters of its code.
    EXPECT_TRUE(registros(8).contains(rec8("11120201", "IMPOSTO PREDIAL", "111202010")));
    EXPECT_TRUE(erros().contains("8|" + Tipo8 + "|1112.02.01|CODIGO RELACIONADO DA RECEITA INVALIDO"));

    // Without the lists only the codes that are missing are reported.
    log.recria();
    // Never given define; all three files are pointed at it.
    ElementosDespesa semLista;
    ctx.cdsReceitaOrcXML = &semLista;
    ctx.cdsReceitaExtXML = &semLista;
    ctx.cdsDespesaExtXML = &semLista;
    gera(8, 10);
    // Only the errors for empty court codes and missing accounts remain. The CODIGO RELACIONADO
    // errors of 1722, of 1112.02.01 and of the extra rows are gone.
    EXPECT_EQ(ordena({"8|" + Tipo8 + "|1325.01.01|CODIGO DA RECEITA INVALIDO",
                      "9|" + Tipo9 + "|218830000|CODIGO DA RECEITA EXTRA INVALIDO",
                      "9|" + Tipo9 + "|22|CODIGO DA CONTA CONTABIL INVALIDO",
                      "10|" + Tipo10 + "||CODIGO DA CONTA CONTABIL INVALIDO"}),
              ordena(erros()));
}

TEST_F(ArquivosReceita, DeductionCodeWithAQuoteFindsItsName)
{
    carregaReceita(con);
    preparaMes(1);
    // SQL doubles the quote, so both tables hold a code with one quote in it, and the deduction
    // refers to that code.
    executa(con, {"INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1112.0''.01.00', 'TAXA X', 'S')",
                  "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE, VALOR) VALUES "
                  "(1, '9510.0001', '1112.0''.01.00', '91721010', 3)"});
    gera(8, 8);
    // The deduction record carries the name of the quoted code and its own court code 91721010.
    EXPECT_TRUE(registros(8).contains(rec8("9112001", "TAXA X", "91721010")));
}

TEST_F(ArquivosReceita, ForecastIsSkippedWhenTheInitialFilesAreNotExported)
{
    carregaReceita(con);
    // With the initial files not exported, file 11 is still created but left empty, listed as
    // SemInformacao, and leaves ARQUIVOEXPORTAR false.
    ctx.naoExportarIniciais = true;
    gera(11, 11);
    EXPECT_TRUE(QFile::exists(caminho(11)));
    EXPECT_TRUE(registros(11).isEmpty());
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(11));
    EXPECT_FALSE(ctx.ARQUIVOEXPORTAR);

    // File 10 alone counts as something to send.
    gera(10, 10);
    EXPECT_TRUE(ctx.ARQUIVOEXPORTAR);
}

TEST(TipoAtualizacaoOrcamentaria, KindByChangeAllocationAndSign)
{
    // Each case gives the update's IE code, whether its allocation is zero, the amount given to
    // Dinheiro::DeInteiro and the kind expected.
    struct Caso {
        const char* ie;
        bool dotacaoZero;
        qint64 reais;
        const char* tipo;
    };
    // IE 1 with a negative amount gives 11 whatever the allocation. IE 8 and 9 give 13 when
    // positive and 12 when negative. A zero amount, or an IE outside the table (7, empty, SU),
    // gives 00. So in March, update 2 (-50) is kind 11 written with 50.00, and update 3 (IE 2 on
    // allocation 41, DOTAC 0) is kind 9, written 09.
    const Caso casos[] = {
        {"1", true, 10, "8"},  {"1", false, 10, "4"}, {"1", true, -10, "11"}, {"1", false, -10, "11"},
        {"2", true, 10, "9"},  {"2", false, 10, "3"}, {"3", true, 10, "7"},   {"3", false, -10, "2"},
        {"4", true, 10, "6"},  {"4", false, 10, "1"}, {"5", true, 10, "2"},   {"5", false, 10, "2"},
        {"8", true, 10, "13"}, {"9", false, 10, "13"}, {"8", false, -10, "12"}, {"9", true, -10, "12"},
        {"8", false, 0, "00"}, {"7", false, 10, "00"}, {"", true, 10, "00"},  {"SU", false, 10, "00"},
    };
    // A failure names its case by IE, flag and amount.
    for (const Caso& c : casos)
        EXPECT_EQ(QString::fromLatin1(c.tipo),
                  TipoAtualizacaoOrcamentaria(QString::fromLatin1(c.ie), c.dotacaoZero, Dinheiro::DeInteiro(c.reais)))
            << c.ie << " " << c.dotacaoZero << " " << c.reais;
}
