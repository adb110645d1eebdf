// The chart-of-accounts relationship: the passes of the automatic
// relationship on their own, then the form and its picker on a database.
#include "CadastroTeste.h"

#include "common/AoMostrar.h"
#include "data/Configuracao.h"
#include "registrations/RelacionamentoPlano.h"
#include "registrations/UPlanoContas.h"
#include "registrations/UTCE.h"
#include "ui/ListaListrada.h"
#include "ui/UFundo.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>

using namespace vivez;
using namespace vivez::teste;

namespace {

// Tests the chart-of-accounts relationship at two levels. PassosRelacionamento, MesmaEscrituracao
// and PrimeiraComPrefixo run alone against an in-memory PlanoContasTCE built from ContasTCE.
// TFPlanoContas runs on a database seeded from Casos, with the court chart written as an XML
// datapacket. Casos serves both levels: the pass tests read its codes, SetUp inserts it into
// CONPLA_TCE, and codigosEsperados turns it into sorted "BALCO|CODIGO_TCE" lines that are compared
// with codigos(). Picker dialogs are answered through responde, which sets AoAbrirSeletor before a
// test presses F2.
std::string texto(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// The court's chart of the fixtures: account, posting kind, description.
const QList<QStringList> ContasTCE = {
    {"2110000", "N", "PASSIVO CIRCULANTE"},        {"2111101", "S", "FORNECEDORES NACIONAIS"},
    {"2111102", "S", "FORNECEDORES ESTRANGEIROS"}, {"2112001", "S", "EMPRESTIMOS"},
    {"2120001", "S", "OBRIGACOES FISCAIS"},        {"2200001", "S", "PASSIVO NAO CIRCULANTE"},
    {"3000000", "N", "VARIACAO DIMINUTIVA"},       {"3000001", "S", "Pessoal e Encargos"},
};

// The local rows of the fixtures, and the code each gets from the automatic
// relationship (empty: none).
struct CasoPasso {
    // Local account, inserted as BALCO.
    const char* balco;
    // Posting kind, "S" or "N", compared with the chart's ESCRITURACAO.
    const char* escrituracao;
    // nullptr is inserted as NULL; a string, even empty or blank, is inserted quoted.
    const char* codigo;     // before
    const char* esperado;   // after
    // Printed when the row's expectation fails.
    const char* porque;
};
// Worked passes. 2111199 has no exact match, and the lowest S account under 21111 is 2111101.
// 2112999 finds nothing under 21129 and gets 2112001 under 2112. 3000000 S skips the exact N
// account and gets 3000001. Eleven rows start unrelated, counting the blank one, and ten of them
// receive a code, since 9999999 gets none.
const CasoPasso Casos[] = {
    {"2111101", "S", nullptr, "2111101", "pass 1: the same code"},
    {"2111199", "S", nullptr, "2111101", "pass 2: the lowest of the accounts beginning with 21111"},
    {"2112999", "S", nullptr, "2112001", "pass 3: 2112"},
    {"2129999", "S", nullptr, "2120001", "pass 4: 212"},
    {"2299999", "S", nullptr, "2200001", "pass 5: 22"},
    {"2110000", "N", "", "2110000", "pass 1, not a posting account on either side"},
    {"3000000", "S", nullptr, "3000001", "the same code is not a posting account: pass 2 finds one"},
    {"2111150", "S", "X", "X", "a related row is left alone"},
    {"2111102", "S", nullptr, "2111102", "pass 1, and left alone by pass 2, which would give 2111101"},
    {"2119000", "S", "  ", "2111101", "a blank code counts as no relation"},
    {"9999999", "S", nullptr, "", "nothing begins with 99"},
    {"22", "S", nullptr, "2200001", "a code shorter than the prefixes is a prefix itself"},
};

// ContaTCE takes account, description, kind, so the second and third columns of ContasTCE are
// swapped here.
PlanoContasTCE planoDeTeste()
{
    std::vector<ContaTCE> contas;
    for (const QStringList& c : ContasTCE)
        contas.push_back({c[0], c[2], c[1]});
    PlanoContasTCE p;
    p.Define(std::move(contas));
    return p;
}

// The progress callback runs once per row in each of the five passes, with the row index
// restarting at 0 each pass. That gives 5 × 12 = 60 calls, the last with pass index 4. Rows that
// already hold a non-blank code expect an empty new code.
TEST(PassosRelacionamento, ExactThenPrefixesOfFiveFourThreeAndTwoOfTheSamePostingKind)
{
    QList<LinhaPlano> linhas;
    QStringList esperados;
    for (const CasoPasso& c : Casos) {
        linhas.append({c.balco, QString::fromLatin1(c.codigo), c.escrituracao});
        // What a row keeps is not a new code.
        esperados << (QString::fromLatin1(c.codigo).trimmed().isEmpty() ? QString(c.esperado) : QString());
    }
    int chamadas = 0;
    int ultimoPasso = -1;
    const QStringList novos = PassosRelacionamento(linhas, planoDeTeste(), [&](int passo, int linha, int total) {
        EXPECT_EQ(linhas.size(), total);
        EXPECT_EQ(chamadas % total, linha);
        ultimoPasso = passo;
        ++chamadas;
    });
    for (int i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(esperados[i].toStdString(), novos.value(i).toStdString()) << Casos[i].porque;
    EXPECT_EQ(5 * int(std::size(Casos)), chamadas);
    EXPECT_EQ(4, ultimoPasso);
    EXPECT_EQ("Contas Iguais Até o 2º Nível", LegendasRelacionamento().value(4).toStdString());
}

// Posting kinds compare after trimming, so the 10-wide padded "S" equals "S". PrimeiraComPrefixo
// returns the lowest account of the given kind under the prefix, or null for a kind it does not
// hold.
TEST(PassosRelacionamento, ThePostingKindDecidesEvenOnAnExactCode)
{
    const PlanoContasTCE plano = planoDeTeste();
    EXPECT_TRUE(MesmaEscrituracao("S", "S         "));
    EXPECT_FALSE(MesmaEscrituracao("S", "N"));
    EXPECT_FALSE(MesmaEscrituracao("", "N"));
    ASSERT_NE(nullptr, plano.PrimeiraComPrefixo("211", "S"));
    EXPECT_EQ("2111101", plano.PrimeiraComPrefixo("211", "S")->conta.toStdString());
    EXPECT_EQ("2110000", plano.PrimeiraComPrefixo("211", "N")->conta.toStdString());
    EXPECT_EQ(nullptr, plano.PrimeiraComPrefixo("211", "X"));
    // An account of another kind alone under a prefix gives nothing.
    const QStringList novos = PassosRelacionamento({{"3000000", "", "N"}, {"3000099", "", "S"}}, plano);
    EXPECT_EQ("3000000", novos.value(0).toStdString());
    EXPECT_EQ("3000001", novos.value(1).toStdString());
}

// ------------------------------------------------------------ on a database

class PlanoContasTest : public CadastroTeste {
protected:
    // Each case becomes a CONPLA_TCE row titled "CONTA " plus its account; the picker titles later
    // check that title.
    void SetUp() override
    {
        CadastroTeste::SetUp();
        QStringList comandos;
        for (const CasoPasso& c : Casos)
            comandos << QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, ESCRITURACAO, CODIGO_TCE) "
                                       "VALUES ('%1', 'CONTA %1', '%2', %3)")
                            .arg(c.balco, c.escrituracao,
                                 c.codigo ? QStringLiteral("'%1'").arg(c.codigo) : QStringLiteral("NULL"));
        executa(comandos);
    }

    // The chart file as the court publishes it: fixed-width values padded with
    // blanks, a column the program does not read.
    void escrevePlano()
    {
        // Each account is padded with 13 blanks to the 20-character width. NATUREZA, FUNCAO,
        // SISTEMA and INDICADOR get fixed values.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"
                         "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                         "<FIELD attrname=\"CONTA\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"20\"/>"
                         "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"250\"/>"
                         "<FIELD attrname=\"NATUREZA\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"10\"/>"
                         "<FIELD attrname=\"FUNCAO\" fieldtype=\"string\" WIDTH=\"250\"/>"
                         "<FIELD attrname=\"ESCRITURACAO\" fieldtype=\"string\" WIDTH=\"10\"/>"
                         "<FIELD attrname=\"SISTEMA\" fieldtype=\"string\" WIDTH=\"10\"/>"
                         "<FIELD attrname=\"INDICADOR\" fieldtype=\"string\" WIDTH=\"10\"/>"
                         "</FIELDS><PARAMS/></METADATA><ROWDATA>";
        // Written out of order: the program orders by account.
        for (int i = int(ContasTCE.size()) - 1; i >= 0; --i) {
            const QStringList& c = ContasTCE[i];
            xml += "<ROW CONTA=\"" + c[0].toLatin1() + "             \" DESCRICAO=\"" + c[2].toLatin1()
                 + "\" NATUREZA=\"D\" FUNCAO=\"\" ESCRITURACAO=\"" + c[1].toLatin1()
                 + "\" SISTEMA=\"P\" INDICADOR=\"F\"/>";
        }
        xml += "</ROWDATA></DATAPACKET>";
        // The file goes under the folder for code "TD", where the form reads the chart.
        QFile f(CaminhoPorCodigo("TD") + ArquivoPlanoTCE);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }

    // With comPlano false, no chart file is written, for the missing-file test. The module is
    // opened only once, even if abre is called again.
    std::unique_ptr<TFPlanoContas> abre(bool comPlano = true)
    {
        if (comPlano)
            escrevePlano();
        if (!modulo)
            abreModulo();
        auto f = std::make_unique<TFPlanoContas>(sessaoDoModulo());
        f->show();
        return f;
    }

    // Sorted so the comparison does not depend on the order the database returns.
    QStringList codigos()
    {
        QStringList r = linhas("SELECT BALCO, CODIGO_TCE FROM CONPLA_TCE");
        r.sort();
        return r;
    }
    // A nullptr value prints "<null>". An empty after-value also prints "<null>" when the row
    // started NULL, since nothing was written. So 9999999 gives "9999999|<null>" both before and
    // after, while 2110000 gives "2110000|" before and "2110000|2110000" after.
    QStringList codigosEsperados(bool depois)
    {
        QStringList r;
        for (const CasoPasso& c : Casos) {
            const char* v = depois ? c.esperado : c.codigo;
            r << QStringLiteral("%1|%2").arg(c.balco, !v || (depois && !*v && !c.codigo) ? "<null>" : v);
        }
        r.sort();
        return r;
    }
    // The form's grid.
    static QTableView* grade(TFPlanoContas& f) { return filho<QTableView>(&f, "DBGrid1"); }
    // Moves the form's list to a local account.
    static void vaiPara(TFPlanoContas& f, const QString& balco)
    {
        ASSERT_TRUE(f.cdsCONPLA_VURN.Locate("BALCO", balco)) << balco.toStdString();
    }
    // Answers the picker F2 opens: its row on `conta`, then the button.
    static void responde(TFPlanoContas& f, const QString& conta, const char* botao = "btncancelar",
                         std::function<void(TFLTCE&)> antes = {})
    {
        // Captures by value because the callback runs later, when F2 opens the picker. It first
        // runs antes, then locates conta when one is given, then clicks the named button.
        f.AoAbrirSeletor = [conta, botao, antes](TFLTCE& p) {
            auto* passo = new AoMostrar(&p, [&p, conta, botao, antes] {
                if (antes)
                    antes(p);
                if (!conta.isEmpty())
                    EXPECT_TRUE(p.cdsTCE.Locate("CONTA", conta)) << conta.toStdString();
                filho<QPushButton>(&p, botao)->click();
            });
            passo->setParent(&p);
        };
    }
};

// At open, all 12 rows are listed. The automatic run shows two messages in order: relationship,
// then save. Afterwards the progress panel is hidden, nothing is pending and the cursor is back on
// record 1.
TEST_F(PlanoContasTest, TheAutomaticRelationshipRelatesEveryUnrelatedRowSavesAndSaysSoAfterTheCommit)
{
    auto f = abre();
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << texto(gravador.textos());
    EXPECT_EQ("12 Registro Encontrados...", filho<QStatusBar>(f.get(), "StatusBar1")->currentMessage().toStdString());
    gravador.limpa();
    clica(f.get(), "BitRelacionar");
    EXPECT_EQ(texto({"Atenção | Relacionamento Automático Efetuado Com Sucesso!", "Atenção | Alteração Salva Com Sucesso!"}),
              texto(gravador.textos()));
    EXPECT_EQ(texto(codigosEsperados(true)), texto(codigos()));
    EXPECT_FALSE(filho<QWidget>(f.get(), "pStatus")->isVisible());
    EXPECT_EQ(0, f->cdsCONPLA_VURN.ChangeCount());
    EXPECT_EQ(1, f->cdsCONPLA_VURN.RecNo());

    // A second run finds nothing more to relate and changes nothing.
    gravador.limpa();
    // A second call returns 0 and leaves the table as it was.
    EXPECT_EQ(0, f->relacionamento.ExecutaAutomatico());
    EXPECT_EQ(texto(codigosEsperados(true)), texto(codigos()));
}

TEST_F(PlanoContasTest, ARefusedRowSavesNothingShowsWhichRowAndTheNextSaveCanSucceed)
{
    // The constraint refuses 2120001, the code pass 4 gives 2129999. A single refused row then
    // blocks the whole save.
    executa({"ALTER TABLE CONPLA_TCE ADD CONSTRAINT CK_TESTE_PLANO CHECK (CODIGO_TCE IS NULL OR CODIGO_TCE <> '2120001')"});
    auto f = abre();
    gravador.limpa();
    clica(f.get(), "BitRelacionar");
    ASSERT_FALSE(gravador.mostradas().isEmpty());
    const Mensagem& m = gravador.mostradas().first();
    EXPECT_EQ("Erro", m.titulo.toStdString());
    EXPECT_TRUE(m.texto.startsWith("Nenhuma Alteração foi Salva!")) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains("2129999: ")) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains("1 registro(s)")) << m.texto.toStdString();
    for (const QString& t : gravador.textos())
        EXPECT_FALSE(t.contains("Sucesso")) << t.toStdString();
    EXPECT_EQ(texto(codigosEsperados(false)), texto(codigos()));
    EXPECT_FALSE(dm->Conexao->InTransaction());
    // Every change is still there to correct.
    EXPECT_EQ(10, f->cdsCONPLA_VURN.ChangeCount());

    // The refused code taken out, the same save goes through: one refusal
    // does not hold back the saves that follow.
    vaiPara(*f, "2129999");
    f->cdsCONPLA_VURN.Edit();
    f->cdsCONPLA_VURN.FieldByName("CODIGO_TCE").Clear();
    f->cdsCONPLA_VURN.Post();
    gravador.limpa();
    clica(f.get(), "btnOK");
    EXPECT_EQ(texto({"Atenção | Alteração Salva Com Sucesso!"}), texto(gravador.textos()));
    QStringList esperados = codigosEsperados(true);
    esperados.replaceInStrings("2129999|2120001", "2129999|<null>");
    EXPECT_EQ(texto(esperados), texto(codigos()));
}

// On 2111101, the picker opens with the first four digits of the account in edConta and the row's
// kind "S". Choosing the non-posting 2110000 shows the same-kind message and changes nothing.
TEST_F(PlanoContasTest, F2RelatesOnlyAccountsOfTheSamePostingKind)
{
    auto f = abre();
    vaiPara(*f, "2111101");
    QString titulo, contagem;
    responde(*f, "2110000", "btnOK", [&](TFLTCE& p) {
        titulo = p.lblTitulo->text();
        contagem = p.StatusBar1->currentMessage();
        EXPECT_EQ("2111", p.edConta->text().toStdString());
        EXPECT_EQ("S", p.ESCRITURADA.toStdString());
        p.edConta->clear(); // the whole chart
    });
    gravador.limpa();
    tecla(grade(*f), Qt::Key_F2);
    EXPECT_EQ("2111101 - CONTA 2111101 [ESCRITURADA]", titulo.toStdString());
    EXPECT_EQ("2 Registro Encontrados", contagem.toStdString());
    EXPECT_EQ(texto({"Atenção | As Contas Relacionadas tem que ser de mesma Escrituração!"}), texto(gravador.textos()));
    EXPECT_EQ(0, f->cdsCONPLA_VURN.ChangeCount());

    // A posting account: related, pending until saved.
    responde(*f, "2111102", "btnOK", [&](TFLTCE& p) { p.CheckBox1->click(); }); // within the prefix 2111
    gravador.limpa();
    tecla(grade(*f), Qt::Key_F2);
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << texto(gravador.textos());
    EXPECT_EQ("2111102", f->cdsCONPLA_VURN.FieldByName("CODIGO_TCE").AsString().toStdString());
    EXPECT_EQ(texto(codigosEsperados(false)), texto(codigos()));
    clica(f.get(), "btnOK");
    EXPECT_EQ(QStringList{"2111102"}, linhas("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = '2111101'"));

    // Leaving the picker changes nothing; a non-posting row is titled so.
    vaiPara(*f, "2110000");
    // Leaving with cancel keeps the row unchanged. The non-posting row's title carries the
    // non-posting tag.
    responde(*f, "2110000", "btncancelar", [&](TFLTCE& p) { titulo = p.lblTitulo->text(); });
    tecla(grade(*f), Qt::Key_F2);
    EXPECT_EQ("2110000 - CONTA 2110000[NÃO ESCRITURADA]", titulo.toStdString());
    EXPECT_EQ(0, f->cdsCONPLA_VURN.ChangeCount());
}

// The picker recounts on each change to its fields. "'%" finds nothing because both characters are
// taken literally. The counts that follow trace 2 suppliers, still 2 within 2111 and 211110, 2
// accounts under 3, and 8 with no filter.
TEST_F(PlanoContasTest, ThePickersSearchTextsAreComparedAsText)
{
    auto f = abre();
    vaiPara(*f, "2111101");
    QStringList contagens;
    responde(*f, QString(), "btncancelar", [&](TFLTCE& p) {
        const auto conta = [&] { return p.StatusBar1->currentMessage().section(' ', 0, 0); };
        p.edPesquisa->setText("'%");                  // no wildcard, no quote trouble
        contagens << conta();
        p.edPesquisa->setText("fornecedores");        // without the account filter: the whole chart
        contagens << conta();
        p.CheckBox1->click();                          // and within the account prefix 2111
        contagens << conta();
        p.edConta->setText("211110");
        contagens << conta();
        p.edPesquisa->clear();
        p.edConta->setText("3");
        contagens << conta();
        p.CheckBox1->click();                          // no text, no account filter: everything
        contagens << conta();
    });
    tecla(grade(*f), Qt::Key_F2);
    EXPECT_EQ("0 2 2 2 2 8", contagens.join(' ').toStdString());
}

TEST_F(PlanoContasTest, OnlyUnrelatedRowsAreShownAndARelatedOneLeavesTheList)
{
    // Toggling the view asks whether to save first; the answer Não, which is the default button,
    // leaves ten unrelated rows listed.
    auto f = abre();
    gravador.responde(Botao::Nao);
    filho<QCheckBox>(f.get(), "CheckBox1")->click();
    EXPECT_EQ("Atenção | Deseja Salvar Alterações da Lista Antes de Alterar a Exibição?",
              gravador.textos().value(0).toStdString());
    EXPECT_EQ(1, gravador.mostradas().value(0).padrao); // "Não"
    EXPECT_EQ("10 Registro Encontrados...", filho<QStatusBar>(f.get(), "StatusBar1")->currentMessage().toStdString());
    vaiPara(*f, "2129999");
    responde(*f, "2120001", "btnOK", [](TFLTCE& p) { p.edConta->clear(); });
    // Once 2129999 is related and saved, it drops from the list, leaving 9 rows.
    tecla(grade(*f), Qt::Key_F2);
    clica(f.get(), "btnOK");
    EXPECT_FALSE(f->cdsCONPLA_VURN.Locate("BALCO", "2129999"));
    EXPECT_EQ(9, f->cdsCONPLA_VURN.RecordCount());

    // The automatic relationship runs over the rows shown.
    gravador.limpa();
    // The automatic run works over the rows listed, so only 9999999 stays unrelated.
    f->relacionamento.ExecutaAutomatico();
    EXPECT_EQ(1, f->cdsCONPLA_VURN.RecordCount()); // 9999999 only
    // A blank code is not shown as unrelated, so it was not among the rows.
    QStringList esperados = codigosEsperados(true);
    esperados.replaceInStrings("2119000|2111101", "2119000|  ");
    EXPECT_EQ(texto(esperados), texto(codigos()));
}

TEST_F(PlanoContasTest, TheFooterAndColoursFollowTheChart)
{
    auto f = abre();
    vaiPara(*f, "2111150");
    QKeyEvent solta(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    // A key release on the grid refreshes the footer: 17 blanks, the code, two blanks, then the
    // chart description. An account that is not in the chart shows no description.
    QCoreApplication::sendEvent(grade(*f), &solta);
    EXPECT_EQ(QString(17, ' ').toStdString() + "X  ", filho<QLabel>(f.get(), "lblTitulo")->text().toStdString());
    f->cdsCONPLA_VURN.Edit();
    f->cdsCONPLA_VURN.FieldByName("CODIGO_TCE").SetAsString("2111102");
    f->cdsCONPLA_VURN.Post();
    QCoreApplication::sendEvent(grade(*f), &solta);
    EXPECT_EQ(QString(17, ' ').toStdString() + "2111102  FORNECEDORES ESTRANGEIROS", filho<QLabel>(f.get(), "lblTitulo")->text().toStdString());

    auto* desenho = qobject_cast<DesenhoListrado*>(grade(*f)->itemDelegate());
    ASSERT_TRUE(desenho);
    auto* modelo = grade(*f)->model();
    // The background colour comes from the delegate for the current row's cell. A related,
    // selected row alternates its colour with the parity of its line.
    const auto cor = [&](const char* balco, int coluna, bool selecionado = false) {
        f->cdsCONPLA_VURN.Locate("BALCO", QString(balco));
        return desenho->corFundo(modelo->index(f->cdsCONPLA_VURN.LinhaAtual(), coluna), selecionado);
    };
    const int codigo = 0; // model columns in the order read: CODIGO_TCE, BALCO, TITCO
    const int titulo = 2;
    EXPECT_EQ(corBgr(8421631), cor("2111101", codigo));          // empty
    EXPECT_EQ(corBgr(8236204), cor("2110000", titulo));          // not a posting account
    EXPECT_EQ(corBgr(8421631), cor("2119000", codigo, true));    // blank: not in the chart, selected or not
    f->cdsCONPLA_VURN.Locate("BALCO", QString("2111150"));
    const int linha = f->cdsCONPLA_VURN.LinhaAtual();
    EXPECT_EQ(corBgr(linha % 2 == 0 ? 14215143 : 15004145), cor("2111150", codigo, true));
}

TEST_F(PlanoContasTest, AMissingChartFileIsReportedOnShowOnF2AndBeforeTheAutomaticRelationship)
{
    // Without the chart file, a message appears on show, on F2 and before the automatic run. The
    // run still reports success, yet the table keeps its starting codes.
    auto f = abre(false);
    EXPECT_EQ(texto({"VIV-EZ | " + MensagemPlanoAusente}), texto(gravador.textos()));
    gravador.limpa();
    tecla(grade(*f), Qt::Key_F2);
    EXPECT_EQ(texto({"VIV-EZ | " + MensagemPlanoAusente}), texto(gravador.textos()));
    gravador.limpa();
    clica(f.get(), "BitRelacionar");
    EXPECT_EQ(texto({"VIV-EZ | " + MensagemPlanoAusente, "Atenção | Relacionamento Automático Efetuado Com Sucesso!",
                     "Atenção | Alteração Salva Com Sucesso!"}),
              texto(gravador.textos()));
    EXPECT_EQ(texto(codigosEsperados(false)), texto(codigos()));
}

TEST_F(PlanoContasTest, FecharDropsWhatWasNotSaved)
{
    auto f = abre();
    // Shows every row before a pending edit is made on 2111101.
    f->relacionamento.MostraSoSemRelacao(false);
    vaiPara(*f, "2111101");
    f->cdsCONPLA_VURN.Edit();
    f->cdsCONPLA_VURN.FieldByName("CODIGO_TCE").SetAsString("2111101");
    f->cdsCONPLA_VURN.Post();
    gravador.responde(Botao::Sim);   // "Deseja Sair sem Salvar?"
    // Answering Sim to the quit question drops the pending change, and nothing reaches the table.
    clica(f.get(), "btncancelar");
    EXPECT_EQ(0, f->cdsCONPLA_VURN.ChangeCount());
    EXPECT_EQ(texto(codigosEsperados(false)), texto(codigos()));
}

TEST_F(PlanoContasTest, EnterInThePickerChoosesAndEscLeavesIt)
{
    auto f = abre();
    const struct {
        std::function<void(TFLTCE&)> fecha;
        const char* esperado;
    } casos[] = {
        {[](TFLTCE& p) { tecla(p.DBGrid1, Qt::Key_Return); }, "2111102"},
        {[](TFLTCE& p) { tecla(p.edPesquisa, Qt::Key_Enter); }, "2111102"},
        {[](TFLTCE& p) { p.reject(); }, ""},
    };
    // Return in the grid and Enter in the search edit both choose 2111102 with mrOk. Rejecting
    // gives mrCancel and leaves the NULL code, read as empty. CancelUpdates first clears the
    // previous round's pick.
    for (const auto& c : casos) {
        f->cdsCONPLA_VURN.CancelUpdates();
        vaiPara(*f, "2111199");
        int resultado = -1;
        f->AoAbrirSeletor = [&](TFLTCE& p) {
            QObject::connect(&p, &QDialog::finished, &p, [&](int r) { resultado = r; });
            auto* passo = new AoMostrar(&p, [&] {
                EXPECT_TRUE(p.cdsTCE.Locate("CONTA", QString("2111102")));
                c.fecha(p);
            });
            passo->setParent(&p);
        };
        tecla(grade(*f), Qt::Key_F2);
        EXPECT_EQ(*c.esperado ? mrOk : mrCancel, resultado);
        EXPECT_EQ(c.esperado, f->cdsCONPLA_VURN.FieldByName("CODIGO_TCE").AsString().toStdString());
    }
}

} // namespace
