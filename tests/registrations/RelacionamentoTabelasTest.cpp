// The relationship of tables: the check of court codes against their lists
// and the colours of invalid codes on their own, then the tabs on a database:
// repairs shown pending, the automatic classification, refused saves, the
// entity filter and "&Voltar" with pending changes.
#include "CadastroTeste.h"

#include "platform/DataPacket.h"
#include "registrations/ListaCodigos.h"
#include "registrations/RelacionamentoTabelas.h"
#include "registrations/UM9.h"
#include "registrations/ULista.h"
#include "ui/ListaListrada.h"

#include <QDir>
#include <QLabel>
#include <QTableView>

using namespace vivez;
using namespace vivez::teste;

namespace {

std::string texto(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// The budget revenue list of the fixtures: code, description, kind.
const QList<QStringList> ReceitaOrc = {
    {"11000000", "RECEITA TRIBUTARIA", "S"},   {"11120200", "IPTU", "A"},
    {"11120800", "ITBI", "A"},                 {"1113050001", "ISS - SERVICOS", "A"},
    {"17210102", "FPM", "A"},                  {"17210105", "FPM - 1%", "A"},
    {"91721010", "DEDUCAO FUNDEB - FPM", "A"},
};

// Writes the rows as an XML DataPacket with three fixed-width fields, CODIGO, DESCRICAO and TIPO,
// at the path CaminhoDaLista gives for the file name.
void escreveLista(const QString& arquivo, const QList<QStringList>& linhas)
{
    DataPacket p;
    for (const char* nome : {"CODIGO", "DESCRICAO", "TIPO"}) {
        FieldDef f;
        f.name = QLatin1String(nome);
        f.type = FieldType::FixedChar;
        // Only TIPO starts with 'T', so it gets one character and the other two fields get twenty.
        f.size = nome[0] == 'T' ? 1 : 20;
        p.fields.append(f);
    }
    for (const QStringList& l : linhas)
        p.rows.append(QVariantList{l.value(0), l.value(1), l.value(2)});
    const QString caminho = CaminhoDaLista(arquivo);
    // The list's folder is created first, so that the save has a place to write into.
    QDir().mkpath(QFileInfo(caminho).path());
    p.saveToFile(caminho, DataPacketFormat::XML);
}

// Builds the same budget revenue list in memory, with no file on disk. It keeps only code and
// description and drops the kind.
ListaCodigos listaDeTeste()
{
    ListaCodigos l;
    QList<QPair<QString, QString>> linhas;
    for (const QStringList& r : ReceitaOrc)
        linhas.append({r[0] + QStringLiteral("   "), r[1]});
    l.Define(linhas);
    return l;
}

TEST(ListaCodigos, ACodeIsValidWhenItsDigitsAreInTheList)
{
    const ListaCodigos lista = listaDeTeste();
    // An empty list shows the fallback. With no list, a code passes whenever it is not blank, even
    // "ABC", while "" and "   " still fail.
    ListaCodigos semArquivo;
    const struct {
        const char* codigo;
        bool valido;
        bool validoSemLista;
        const char* porque;
    } casos[] = {
        {"11120200", true, true, "a code of the list"},
        {"1112.02.00", true, true, "full stops do not count"},
        {"1112.02.00.", true, true, "nor does a trailing one"},
        {"1112020", false, true, "a code is compared whole, not as a prefix"},
        {"", false, false, "empty"},
        {"   ", false, false, "blank"},
        {"ABC", false, true, "no digits"},
        {"1113050001", true, true, "codes longer than eight digits"},
    };
    for (const auto& c : casos) {
        // Each case is checked against both lists. The case's reason is printed when an
        // expectation fails.
        EXPECT_EQ(c.valido, CodigoValidoNaLista(c.codigo, lista)) << c.porque;
        EXPECT_EQ(c.validoSemLista, CodigoValidoNaLista(c.codigo, semArquivo)) << c.porque;
    }
    EXPECT_EQ("IPTU", lista.Descricao("1112.02.00").toStdString());
    // Both 17210102 and 17210105 begin with "172101", and 17210102 is the one expected. A prefix
    // that no code has, such as "18", gives an empty string.
    EXPECT_EQ("17210102", lista.PrimeiroComPrefixo("172101").toStdString());
    EXPECT_EQ("", lista.PrimeiroComPrefixo("18").toStdString());
}

TEST(ListaCodigos, InvalidCodesArePaintedInTheirColours)
{
    const struct {
        int linha;
        bool selecionado;
        bool celulaDoCodigo;
        bool valido;
        bool vermelho;
        int cor;
    } casos[] = {
        {0, false, false, true, true, 12966618},  // odd record number
        {1, false, false, true, true, 16251385},  // even
        {1, false, true, true, true, 16251385},   // a valid code keeps the stripe
        {0, false, true, false, true, 8421631},   // an invalid code's cell
        {2, false, false, false, true, 12966618}, // the other cells of its row keep the stripe
        {0, true, false, true, true, 7124735},    // selected
        {0, true, true, false, true, 255},        // selected, invalid: red, every cell of the row
        {0, true, false, false, true, 255},
        {0, true, true, false, false, 7124735},   // forms without the red selection
    };
    // The four inputs are printed on failure, so that the failing row can be found in the table.
    for (const auto& c : casos)
        EXPECT_EQ(c.cor, CorCelulaRelacao(c.linha, c.selecionado, c.celulaDoCodigo, c.valido, c.vermelho))
            << c.linha << c.selecionado << c.celulaDoCodigo << c.valido;
}

// ------------------------------------------------------------ on a database

class RelacionamentoTabelasTest : public CadastroTeste {
protected:
    // Adds entity 2 (CAMARA), revenue codes, revenue records of both entities and one deduction,
    // then writes the list file before the module is opened.
    void SetUp() override
    {
        CadastroTeste::SetUp();
        // Record 6 (9510.00.00) never shows on the budget revenue tab in the tests below, and its
        // code stays <null> even after a save.
        executa({"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CAMARA', '2')",
                 "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1112.02.00', 'IPTU', 'S')",
                 "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1112.08.00', 'ITBI', 'S')",
                 "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1113.05.00', 'ISS', 'S')",
                 "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1721.01.02', 'FPM', 'S')",
                 "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('9510.00.00', 'DEDUCOES', 'S')",
                 "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('9721.01.02.00', 'DEDUCAO FPM', 'S')",
                 // 1: no code; 2: a code with full stops, its digits not in
                 // the list; 3: with full stops, valid; 4: valid; 5: another
                 // entity's, no code.
                 "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) VALUES (1, 1, '1112.02.00', 'N', NULL, 'S')",
                 "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) VALUES (2, 1, '1112.08.00', 'N', '1112.08.00.99', 'S')",
                 "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) VALUES (3, 1, '1113.05.00', 'N', '1113.05.00.01', 'N')",
                 "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) VALUES (4, 1, '1721.01.02', 'N', '17210102', 'S')",
                 "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) VALUES (5, 2, '1721.01.02', 'N', NULL, 'S')",
                 "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) VALUES (6, 1, '9510.00.00', 'N', NULL, 'S')",
                 "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE) VALUES (4, '9510.1721.01.02', '9721.01.02.00', NULL)"});
        escreveLista(ArquivoReceitaOrc, ReceitaOrc);
        abreModulo();
    }

    // Reads the database itself as "FICHA|COD_TCE", in the same form as CodigosIniciais, so that
    // in-memory changes can be told apart from saved ones.
    QStringList codigos() { return linhas("SELECT FICHA, COD_TCE FROM RECDIS ORDER BY FICHA"); }

    // Walks the dataset from First to Eof and leaves the cursor at the end. A null code shows here
    // as an empty string, not "<null>".
    static QStringList naTela(ClientDataSet& cds)
    {
        QStringList r;
        for (cds.First(); !cds.Eof(); cds.Next())
            r << cds.FieldByName("FICHA").AsString() + "|" + cds.FieldByName("COD_TCE").AsString();
        return r;
    }
};

// The database codes right after SetUp. A test compares against these to show that nothing was
// written.
const QStringList CodigosIniciais = {"1|<null>", "2|1112.08.00.99", "3|1113.05.00.01", "4|17210102", "5|<null>", "6|<null>"};

TEST_F(RelacionamentoTabelasTest, OpeningTheBudgetRevenueTabRepairsInMemoryOnlyAndNeverCutsAValidCode)
{
    RelacionamentoTabelas r(*dm->Conexao, AbaRelacionamento::ReceitaOrcamentaria);
    // Abre returns true because at least one code was repaired while opening.
    EXPECT_TRUE(r.Abre());   // a code with full stops was repaired
    QStringList tela = naTela(r.QRRECDIS);
    tela.sort();
    EXPECT_EQ(texto({"1|11120200",     // the first 8 digits of the revenue code
                     "2|11120800",     // digits not in the list: cut to 8
                     "3|1113050001",   // valid whole: kept whole
                     "4|17210102", "5|17210102"}),
              texto(tela));
    // The repairs are held as pending changes. The next two checks show that opening neither wrote
    // them nor showed any message.
    EXPECT_TRUE(r.Pendente());
    EXPECT_EQ(texto(CodigosIniciais), texto(codigos())) << "opening wrote to the database";
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << texto(gravador.textos());

    // Saving writes every repaired row and reports success. Record 6, which is not on this tab,
    // keeps its null code.
    EXPECT_TRUE(r.Salva());
    EXPECT_EQ(texto({"Atenção | Informações Salvas Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ(texto({"1|11120200", "2|11120800", "3|1113050001", "4|17210102", "5|17210102", "6|<null>"}),
              texto(codigos()));
    EXPECT_FALSE(r.Pendente());
}

TEST_F(RelacionamentoTabelasTest, TheAutomaticClassificationTakesTheLowestListCodeBeginningWithTheRevenueCode)
{
    // Record 2's code is set to spaces, and records 7 and 8 are added with empty codes, so that
    // only blank codes are left for the classification to fill.
    executa({"UPDATE RECDIS SET COD_TCE = '  ' WHERE FICHA = 2",
             "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1721.01.0', 'FPM CURTO', 'S')",
             "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1999.99.99', 'NADA', 'S')",
             "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE) VALUES (7, 1, '1721.01.0', 'N', '')",
             "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE) VALUES (8, 1, '1999.99.99', 'N', '')"});
    RelacionamentoTabelas r(*dm->Conexao, AbaRelacionamento::ReceitaOrcamentaria);
    r.Abre();
    // Returns the number of rows it filled: records 2 and 7. Record 8 finds no match and is not
    // counted.
    EXPECT_EQ(2, r.ClassificaAutomaticamente());
    QStringList tela = naTela(r.QRRECDIS);
    tela.sort();
    EXPECT_EQ(texto({"1|11120200",   // repaired on opening: not blank, left alone
                     "2|11120800",   // blank: "1112.08.00" less its full stops
                     "3|1113050001", "4|17210102", "5|17210102",
                     "7|17210102",   // "1721.01.0" -> 1721010: the lowest of 17210102 and 17210105
                     "8|"}),         // nothing begins with 19999999
              texto(tela));
    // The classification happens only in memory. The database still holds the fixture's values,
    // including record 2's spaces.
    EXPECT_EQ(texto(CodigosIniciais.mid(0, 1) + QStringList{"2|  "} + CodigosIniciais.mid(2) + QStringList{"7|", "8|"}),
              texto(codigos()));
}

TEST_F(RelacionamentoTabelasTest, ARefusedRowSavesNothingShowsItAndTheChangesStayPending)
{
    // The check constraint refuses 11120800, which is the code that opening gives record 2.
    executa({"ALTER TABLE RECDIS ADD CONSTRAINT CK_TESTE_COD CHECK (COD_TCE IS NULL OR COD_TCE <> '11120800')"});
    RelacionamentoTabelas r(*dm->Conexao, AbaRelacionamento::ReceitaOrcamentaria);
    r.Abre();
    EXPECT_FALSE(r.Salva());
    // No row was written, not even the valid repairs, so a save is all or nothing.
    EXPECT_EQ(texto(CodigosIniciais), texto(codigos()));
    ASSERT_FALSE(gravador.mostradas().isEmpty());
    EXPECT_EQ("Erro", gravador.mostradas().first().titulo.toStdString());
    // The error text names the refused record on its own line, as "2: ".
    EXPECT_TRUE(gravador.mostradas().first().texto.contains(QStringLiteral("\n2: "))) << texto(gravador.textos());
    for (const QString& t : gravador.textos())
        EXPECT_FALSE(t.contains(QStringLiteral("Sucesso"))) << t.toStdString();
    EXPECT_TRUE(r.Pendente());
    // A failed save must not leave a transaction open.
    EXPECT_FALSE(dm->Conexao->InTransaction());

    // The refused row mended, the next save writes everything: no failure is remembered.
    r.QRRECDIS.Locate("FICHA", 2);
    r.Relaciona("11120801");
    gravador.limpa();
    EXPECT_TRUE(r.Salva());
    EXPECT_EQ(texto({"Atenção | Informações Salvas Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ("2|11120801", codigos().value(1).toStdString());
}

TEST_F(RelacionamentoTabelasTest, FilterShowsOneEntityAndFillsItsEmptyCodesWithTheWholeRevenueCode)
{
    RelacionamentoTabelas r(*dm->Conexao, AbaRelacionamento::ReceitaOrcamentaria);
    r.Abre();
    // Descarta drops the repairs made while opening, so the filter works on the stored codes.
    r.Descarta();
    // The entity reaches the database bound.
    EXPECT_TRUE(r.Filtra("02 - CAMARA"));
    // Entity 2 has a single record. Its empty code is filled with the whole revenue code, full
    // stops included, and is not cut to eight digits.
    EXPECT_EQ(texto({"5|1721.01.02"}), texto(naTela(r.QRRECDIS)));
    // A blank entity is refused with a warning and does not filter.
    EXPECT_FALSE(r.Filtra(" "));
    EXPECT_EQ(texto({"Atenção | Selecione uma Entidade ..."}), texto(gravador.textos()));
    EXPECT_TRUE(r.Filtra("00 - CONSOLIDADO"));
    // "00 - CONSOLIDADO" brings back the five records of this tab, from both entities.
    EXPECT_EQ(5, r.QRRECDIS.RecordCount());
    EXPECT_EQ(texto(CodigosIniciais), texto(codigos()));
}

TEST_F(RelacionamentoTabelasTest, DeductionsAndTheFooterFollowTheList)
{
    RelacionamentoTabelas r(*dm->Conexao, AbaRelacionamento::Deducao);
    // Nothing is repaired on this tab, so Abre returns false and nothing is pending.
    EXPECT_FALSE(r.Abre());
    ASSERT_EQ(1, r.QRDEDUS.RecordCount());
    // The code shown is one character shorter than the stored '9721.01.02.00'.
    EXPECT_EQ("9721.01.02.0", r.QRDEDUS.FieldByName("CODRE").AsString().toStdString());
    EXPECT_FALSE(r.Pendente());
    r.Relaciona("91721010");
    // The footer is 17 spaces, the list code, two spaces and its description. Full stops in the
    // argument are ignored, and a code that is not in the list gives an empty footer.
    EXPECT_EQ(QString(17, ' ') + "91721010  DEDUCAO FUNDEB - FPM", r.Rodape("9172.1010"));
    EXPECT_EQ("", r.Rodape("9999").toStdString());
    // The saved code lands on the deduction row, which is keyed by FICHA and CODRE_REF.
    EXPECT_TRUE(r.Salva());
    EXPECT_EQ(texto({"4|9510.1721.01.02|91721010"}),
              texto(linhas("SELECT FICHA, CODRE_REF, COD_TCE FROM RECORC_DEDUCOES")));
}

TEST_F(RelacionamentoTabelasTest, VoltarWithPendingChangesAsksFirst)
{
    // Opening the form repairs codes, so the lblCorrigido label shows and changes are pending.
    auto* form = new TFM9(sessaoDoModulo(), AbaRelacionamento::ReceitaOrcamentaria);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->relacionamento.Pendente());
    auto* corrigido = filho<QLabel>(form, "lblCorrigido");
    ASSERT_TRUE(corrigido);
    EXPECT_FALSE(corrigido->isHidden());
    EXPECT_EQ("Relacionamento da Receita Orçamentária", form->windowTitle().toStdString());

    // Answering "Não" keeps the form open and the changes pending.
    gravador.responde(Botao::Nao);
    clica(form, "btncancelar");
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ("VIV-EZ", gravador.mostradas().first().titulo.toStdString());
    EXPECT_EQ(1, gravador.mostradas().first().padrao);   // "Não" is the default
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->relacionamento.Pendente());

    gravador.limpa();
    // Answering "Sim" closes the form without saving. The database keeps its initial codes.
    gravador.responde(Botao::Sim);
    clica(form, "btncancelar");
    EXPECT_EQ(1, gravador.mostradas().size());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(texto(CodigosIniciais), texto(codigos()));
    delete form;

    // Nothing pending: no question.
    gravador.limpa();
    // The deduction tab opens with nothing pending, so it closes without asking.
    auto* deducoes = new TFM9(sessaoDoModulo(), AbaRelacionamento::Deducao);
    deducoes->show();
    QCoreApplication::processEvents();
    clica(deducoes, "btncancelar");
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << texto(gravador.textos());
    EXPECT_FALSE(deducoes->isVisible());
    delete deducoes;
}

TEST_F(RelacionamentoTabelasTest, F2RelatesTheRowToTheCodeChosenInThePicker)
{
    auto* form = new TFM9(sessaoDoModulo(), AbaRelacionamento::Deducao);
    form->show();
    QCoreApplication::processEvents();
    bool aberto = false;
    // Runs when F2 opens the picker. The picker comes with list "15" and the fixed, disabled
    // prefix "917".
    form->AoAbrirSeletor = [&](TFLista& p) {
        aberto = true;
        EXPECT_EQ("15", p.LISTA.toStdString());
        EXPECT_EQ("917", p.edCodigo->text().toStdString());
        EXPECT_FALSE(p.edCodigo->isEnabled());
        // Chosen once the picker shows its list.
        // The pending timer holds the step; the step knows itself only weakly,
        // so that it goes with the last timer.
        auto escolhe = std::make_shared<std::function<void()>>();
        *escolhe = [&p, proprio = std::weak_ptr<std::function<void()>>(escolhe)] {
            // Tries again every 10 ms until the picker is visible and its data is open, then picks
            // the first row and confirms.
            if (!p.isVisible() || !p.cdsDados.Active()) {
                // The lock in the capture holds the step while this timer is pending. When the
                // last timer has fired, the step is released.
                QTimer::singleShot(10, &p, [passo = proprio.lock()] { (*passo)(); });
                return;
            }
            p.cdsDados.First();
            p.btnOK->click();
        };
        // The first try waits until control returns to the event loop, after the picker is up.
        QTimer::singleShot(0, &p, [escolhe] { (*escolhe)(); });
    };
    auto* grade = filho<QTableView>(form, "wwDBGrid5");
    ASSERT_TRUE(grade);
    tecla(grade, Qt::Key_F2);
    // By the time the key press returns, the picker has opened and closed.
    EXPECT_TRUE(aberto);
    // The only list code beginning with "917" is 91721010, which becomes the row's code. The
    // footer label follows it.
    EXPECT_EQ("91721010", form->relacionamento.QRDEDUS.FieldByName("COD_TCE").AsString().toStdString());
    EXPECT_EQ(QString(17, ' ') + "91721010  DEDUCAO FUNDEB - FPM", filho<QLabel>(form, "lblTitulo3")->text());
    // The F2 choice left a change pending, so closing asks first, and "Sim" lets the form close.
    gravador.responde(Botao::Sim);
    clica(form, "btncancelar");
    delete form;
}

} // namespace
