// The political agents' and technical persons' forms driven by object name.
#include "CadastroTeste.h"

#include "registrations/UAgPolitico.h"
#include "registrations/UTecnicoResponsavel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace vivez;
using namespace vivez::teste;

namespace {

// One field of a form as the tests drive it: the widget's object name, the value to type, and the
// label that the required-field message names. In the lists below, entry order is the order in
// which "Ok" asks for the fields, so reordering an entry changes what the first test expects.
struct Campo {
    const char* nome;
    QString valor;
    QString rotulo; // in the required-field message
};

// Agent form fields in the order "Ok" requires them; filling all of them gives a record that
// saves. The CPF passes the form's check digits, and the first test reads "VEREADOR" back from the
// TIPO column as "3".
const QList<Campo> CamposAgente = {
    {"edDATA", "01/01/2013", "Data de Cadastro"},   {"edCPF", "529.982.247-25", "CPF do Agente"},
    {"edRG", "1234567", "RG do Agente"},           {"edORGAO", "SDS/PE", "Orgão Expedidor"},
    {"edNOME", "JOSE DA SILVA", "Nome do Agente"}, {"edMUNICIPIO", "RECIFE", "Cidade"},
    {"edUF", "PE", "UF"},                          {"edEMAIL", "jose@recife.pe.gov.br", "e-mail"},
    {"cbTIPO", "VEREADOR", "Tipo de Agente Político"},
};
// Technical-person form fields, again in required order. The CPF here has no mask, and the first
// test reads "Contador" back as TIPO "1".
const QList<Campo> CamposResponsavel = {
    {"edCPF", "52998224725", "CPF do Agente"},    {"edNOME", "MARIA CONTADORA", "Nome do Responsável"},
    {"edEMAIL", "maria@contab.com.br", "e-mail"}, {"edMUNICIPIO", "OLINDA", "Cidade"},
    {"edESTADO", "PE", "UF"},                     {"cbTIPO", "Contador", "Tipo do Responsável"},
};

// Fixture that opens either registration form on the module's session, plus the text of the
// required-field message the tests compare against.
class AgPoliticoTest : public CadastroTeste {
protected:
    // One of the two forms, shown.
    std::unique_ptr<TFrmCadastroPaginas> abre(bool agentes)
    {
        // The module is opened only on the first call; later forms in the same test reuse it and
        // share its database.
        if (!modulo)
            abreModulo();
        // Typed to the common base so that loops over both forms can click and check them alike.
        std::unique_ptr<TFrmCadastroPaginas> f;
        if (agentes)
            f = std::make_unique<TFrmAgPolitico>(sessaoDoModulo());
        else
            f = std::make_unique<TFrmTecnicoResponsavel>(sessaoDoModulo());
        // Shown so that setFocus and the focusWidget checks in the tests act on a live window.
        f->show();
        return f;
    }
    // For example, the label "Cidade" gives: Campo "Cidade" de Preenchimento Obrigatório.
    static QString obrigatorio(const QString& rotulo)
    {
        return QStringLiteral("Campo \"%1\" de Preenchimento Obrigatório").arg(rotulo);
    }
};

TEST_F(AgPoliticoTest, OkAsksForTheRequiredFieldsInOrderThenSaves)
{
    // Per form: the fields in the order "Ok" must ask for them, the table and columns to read
    // back, and the expected row joined with '|'. ATIVO reads "<null>" because the check box is
    // never touched.
    const struct {
        bool agentes;
        QList<Campo> campos;
        const char* tabela;
        const char* colunas;
        QString gravado;
    } casos[] = {
        {true, CamposAgente, "TCEPI_AGENTEPOLITICO", "DATA, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO",
         "01/01/2013|529.982.247-25|1234567|SDS/PE|JOSE DA SILVA|RECIFE|PE|jose@recife.pe.gov.br|3"},
        {false, CamposResponsavel, "TCEPI_RESPOSANVEL", "CPF, NOME, EMAIL, MUNICIPIO, ESTADO, TIPO, ATIVO",
         "52998224725|MARIA CONTADORA|maria@contab.com.br|OLINDA|PE|1|<null>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        auto f = abre(c.agentes);
        clica(f.get(), "btnInserir");
        EXPECT_TRUE(f->emEdicao());
        // Each pass presses "Ok" while the current field is still empty and all earlier fields are
        // filled. It expects exactly one message naming that field, focus moved onto it, and the
        // form still editing. It then fills the field, so the next pass moves on to the next one.
        for (const Campo& campo : c.campos) {
            gravador.limpa();
            clica(f.get(), "btnOk");
            ASSERT_EQ(1, gravador.mostradas().size()) << campo.nome;
            EXPECT_EQ(obrigatorio(campo.rotulo), ultimaMensagem());
            EXPECT_EQ(QString::fromLatin1(campo.nome), f->focusWidget()->objectName());
            EXPECT_TRUE(f->emEdicao());
            preenche(f.get(), campo.nome, campo.valor);
        }
        // With every field filled, "Ok" shows nothing, leaves edit mode, writes the one row, and
        // the list label counts it.
        gravador.limpa();
        clica(f.get(), "btnOk");
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << ultimaMensagem().toStdString();
        EXPECT_FALSE(f->emEdicao());
        EXPECT_EQ(QStringList{c.gravado},
                  linhas(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.colunas), QLatin1String(c.tabela))));
        EXPECT_EQ(QStringLiteral(".: 1 Registros encontrados."), filho<QLabel>(f.get(), "pnMsg")->text());
    }
}

TEST_F(AgPoliticoTest, CpfIsCheckedWhenTheFieldIsLeftByKeyAndOnOk)
{
    // Valid with and without the mask, a check digit off by one, and a value too short to be a
    // CPF.
    const struct {
        const char* cpf;
        bool valido;
    } casos[] = {{"529.982.247-25", true}, {"52998224725", true}, {"529.982.247-24", false}, {"1234", false}};
    auto f = abre(true);
    auto* cpf = filho<QLineEdit>(f.get(), "edCPF");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cpf);
        clica(f.get(), "btnInserir");
        // Every field is filled normally except the CPF, which gets the case's value, so the CPF
        // is the only thing that can fail.
        for (const Campo& campo : CamposAgente)
            preenche(f.get(), campo.nome, campo.nome == QLatin1String("edCPF") ? QString::fromLatin1(c.cpf) : campo.valor);
        gravador.limpa();
        // Return pressed inside the CPF field runs the check as the field is left. A valid CPF
        // moves focus on to edRG.
        cpf->setFocus();
        tecla(cpf, Qt::Key_Return);
        if (c.valido) {
            EXPECT_TRUE(gravador.mostradas().isEmpty());
            EXPECT_EQ(QStringLiteral("edRG"), f->focusWidget()->objectName());
            // Each valid case is saved, so the table ends with two rows.
            clica(f.get(), "btnOk");
            EXPECT_FALSE(f->emEdicao());
        } else {
            // An invalid CPF is refused with one message, and focus stays in the field.
            EXPECT_EQ(QStringList{"VIV-EZ | CPF do Agente Político Inválido!"}, gravador.textos());
            EXPECT_EQ(cpf, f->focusWidget());
            // Leaving the field otherwise does not get an invalid CPF saved.
            gravador.limpa();
            // "Ok" repeats the same refusal and keeps the record in edit mode. Cancel then
            // discards it, so the next case starts a fresh insert.
            clica(f.get(), "btnOk");
            EXPECT_EQ(QStringList{"VIV-EZ | CPF do Agente Político Inválido!"}, gravador.textos());
            EXPECT_TRUE(f->emEdicao());
            clica(f.get(), "btnCancelar");
        }
    }
    // Only the two valid CPFs were saved, each stored exactly as typed, mask included.
    EXPECT_EQ(QStringList({"529.982.247-25", "52998224725"}),
              linhas("SELECT CPF FROM TCEPI_AGENTEPOLITICO ORDER BY CODIGO"));
}

TEST_F(AgPoliticoTest, DeletingAnAgentStillReferredToByAManagerIsRefusedAndTheAgentComesBack)
{
    // Agent 1 is referred to by a manager row and agent 2 by none.
    executa({"INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (1, '52998224725', 'PREFEITO', '1')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (2, '11144477735', 'VEREADOR', '3')",
             "INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 1, '02001')"});
    // Row 0 of the list is expected to be agent 1, whose delete must be refused, and row 1 agent
    // 2, whose delete goes through.
    const struct {
        int linha; // of the list
        bool recusado;
    } casos[] = {{0, true}, {1, false}};
    auto f = abre(true);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        f->Pesquisar(); // the list of every agent
        f->grade()->selectRow(c.linha);
        // A double click on the row is what loads it into the registration page, as the page check
        // on the next line shows.
        emit f->grade()->doubleClicked(f->grade()->model()->index(c.linha, 0));
        EXPECT_EQ(f->tsCadastro, f->PageControl1->currentWidget());
        // Kept so that, after a refused delete, the form can be shown to hold the same record
        // again.
        const int codigo = f->registro().FieldByName("CODIGO").AsInteger();
        gravador.limpa();
        // The answer is queued before the click so that the confirmation prompt gets "Yes".
        gravador.responde(Botao::Sim);
        clica(f.get(), "btnExcluir");
        ASSERT_FALSE(gravador.mostradas().isEmpty());
        EXPECT_EQ(QStringLiteral("Deseja Realmente Excluir o Agente Político?"), gravador.mostradas()[0].texto);
        if (c.recusado) {
            // Refused: a second message titled "Erro" names the foreign key. The record comes back
            // with no pending change, so nothing is left to re-send.
            ASSERT_EQ(2, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
            EXPECT_EQ(QStringLiteral("Erro"), gravador.mostradas()[1].titulo);
            EXPECT_TRUE(gravador.mostradas()[1].texto.contains("Erro de chave estrangeira:\nFK_TCEPI_GESTOR_AGENTE\""))
                << gravador.mostradas()[1].texto.toStdString();
            ASSERT_FALSE(f->registro().IsEmpty());
            EXPECT_EQ(codigo, f->registro().FieldByName("CODIGO").AsInteger());
            EXPECT_EQ(0, f->registro().ChangeCount());
        } else {
            // Accepted: the confirmation prompt is the only message.
            EXPECT_EQ(1, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
        }
        EXPECT_FALSE(f->emEdicao());
    }
    // Only the referred-to agent remains, and the refreshed list counts one record.
    EXPECT_EQ(QStringList{"1"}, linhas("SELECT CODIGO FROM TCEPI_AGENTEPOLITICO"));
    EXPECT_EQ(QStringLiteral(".: 1 Registros encontrados."), filho<QLabel>(f.get(), "pnMsg")->text());
}

TEST_F(AgPoliticoTest, DeleteWithNothingSelected)
{
    auto agentes = abre(true);
    clica(agentes.get(), "btnExcluir");
    // With nothing loaded, the agent form refuses and tells how to select a record.
    EXPECT_EQ(QStringList{"VIV-EZ | Nenhum Agente Político foi selecionado!!!\n"
                          "Para selecionar dê um duplo click no Agente Político que deseja excluir!!!"},
              gravador.textos());
    gravador.limpa();
    auto responsaveis = abre(false);
    gravador.responde(Botao::Sim);
    clica(responsaveis.get(), "btnExcluir");
    // The technical-person form, with nothing loaded, shows only the confirmation prompt, worded
    // for an agent, and no other message.
    EXPECT_EQ(QStringList{"VIV-EZ | Deseja Realmente Excluir o Agente Político?"}, gravador.textos());
}

TEST_F(AgPoliticoTest, TheListIsSearchedWithTheTextAsABoundValue)
{
    // The doubled quote stores the name as JOSE D'AVILA.
    executa({"INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME, TIPO) VALUES (1, 'MARIA DA SILVA', '1')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME, TIPO) VALUES (2, 'JOSE D''AVILA', '6')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME, TIPO) VALUES (12, 'ANA SILVA', '5')"});
    // Name search matches a part of the name with case kept: "SILVA" finds codes 1 and 12, while
    // "silva" finds nothing. A quote or SQL text is matched as plain text. Code search matches the
    // whole code after trimming: "12" gives only 12, and " 2 " gives 2. Non-numeric or empty code
    // text lists nothing, whereas an empty name lists all.
    const struct {
        bool porCodigo;
        const char* texto;
        QStringList codigos;
    } casos[] = {
        {false, "SILVA", {"1", "12"}},
        {false, "silva", {}}, // as typed: no change of case
        {false, "D'AV", {"2"}},
        {false, "';DELETE FROM TCEPI_AGENTEPOLITICO;--", {}},
        {false, "", {"1", "2", "12"}},
        {true, "12", {"12"}},
        {true, " 2 ", {"2"}},
        {true, "1;DELETE FROM TCEPI_AGENTEPOLITICO", {}},
        {true, "", {}},
    };
    auto f = abre(true);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        (c.porCodigo ? f->rbCodigo : f->rbDescricao)->setChecked(true);
        f->edPesquisar->setText(QString::fromUtf8(c.texto));
        // The search box must stay usable under both radio choices.
        ASSERT_TRUE(f->edPesquisar->isEnabled());
        gravador.limpa();
        clica(f.get(), "btnPesquisar");
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << ultimaMensagem().toStdString();
        QStringList codigos;
        // Codes are collected in the order the list holds them, so ordering is part of each
        // expectation.
        for (f->lista().First(); !f->lista().Eof(); f->lista().Next())
            codigos << f->lista().FieldByName("CODIGO").AsString();
        EXPECT_EQ(c.codigos, codigos);
        EXPECT_EQ(QStringLiteral(".: %1 Registros encontrados.").arg(c.codigos.size()), f->pnMsg->text());
    }
    // All three rows survive, so none of the typed SQL was run.
    EXPECT_EQ(3, linhas("SELECT CODIGO FROM TCEPI_AGENTEPOLITICO").size());
    // Kind 6 is listed without a name of its kind.
    f->rbDescricao->setChecked(true);
    f->edPesquisar->clear();
    f->Pesquisar();
    // Agent 2 has kind 6; its TIPO column in the list comes back blank once trimmed.
    ASSERT_TRUE(f->lista().Locate("CODIGO", 2));
    EXPECT_TRUE(f->lista().FieldByName("TIPO").AsString().trimmed().isEmpty());
}

TEST_F(AgPoliticoTest, DeactivatingTheTechnicalPersonStoresN)
{
    const struct {
        const char* acao; // what is done to the check box
        QString ativo;
    } casos[] = {{"untouched", "<null>"}, {"checked", "N"}, {"checked and unchecked", "S"}};
    auto f = abre(false);
    auto* check = filho<QCheckBox>(f.get(), "chkATIVO");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        // Emptied each pass so that the read-back holds just this pass's row.
        executa({"DELETE FROM TCEPI_RESPOSANVEL"});
        clica(f.get(), "btnInserir");
        EXPECT_EQ(QStringLiteral("Desativar esse Responsável"), check->text());
        for (const Campo& campo : CamposResponsavel)
            preenche(f.get(), campo.nome, campo.valor);
        if (QLatin1String(c.acao) != QLatin1String("untouched"))
            check->click();
        if (QLatin1String(c.acao) == QLatin1String("checked and unchecked"))
            check->click();
        clica(f.get(), "btnOk");
        EXPECT_EQ(QStringList{c.ativo}, linhas("SELECT ATIVO FROM TCEPI_RESPOSANVEL"));
        EXPECT_EQ(c.ativo == QLatin1String("N"), check->isChecked());
    }
}

TEST_F(AgPoliticoTest, NavigationWalksTheListAndStopsAtItsEnds)
{
    // Codes 5, 7 and 9 ordered by name A, B, C, so each step's expected record is unambiguous.
    executa({"INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (5, 'A')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (7, 'B')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (9, 'C')"});
    auto f = abre(true);
    // "Anterior" on the first record stays at 5 and "Proximo" on the last stays at 9; neither end
    // shows a message. Each step loads the record into edNOME without entering edit mode.
    const struct {
        const char* botao;
        int codigo;
        const char* nome;
    } passos[] = {{"btnPrimeiro", 5, "A"}, {"btnAnterior", 5, "A"}, {"btnProximo", 7, "B"}, {"btnProximo", 9, "C"},
                  {"btnProximo", 9, "C"}, {"btnAnterior", 7, "B"}, {"btnUltimo", 9, "C"}};
    auto* nome = filho<QLineEdit>(f.get(), "edNOME");
    for (const auto& p : passos) {
        clica(f.get(), p.botao);
        EXPECT_EQ(p.codigo, f->registro().FieldByName("CODIGO").AsInteger()) << p.botao;
        EXPECT_EQ(QString::fromLatin1(p.nome), nome->text()) << p.botao;
        EXPECT_FALSE(f->emEdicao());
    }
    EXPECT_TRUE(gravador.mostradas().isEmpty());
}

} // namespace

namespace {
TEST_F(AgPoliticoTest, ARecordJustInsertedCanBeAlteredAtOnce)
{
    auto f = abre(false);
    clica(f.get(), "btnInserir");
    for (const Campo& campo : CamposResponsavel)
        preenche(f.get(), campo.nome, campo.valor);
    clica(f.get(), "btnOk");
    // "Alterar" straight after the insert edits the inserted row. The save shows no message and
    // leaves one row carrying the new name rather than a second row.
    clica(f.get(), "btnAlterar");
    preenche(f.get(), "edNOME", "MARIA CONTADORA SILVA");
    clica(f.get(), "btnOk");
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(QStringList{"MARIA CONTADORA SILVA"}, linhas("SELECT NOME FROM TCEPI_RESPOSANVEL"));
}
} // namespace

namespace {
TEST_F(AgPoliticoTest, ARecordJustInsertedCanBeDeletedAtOnce)
{
    // Both forms use the same confirmation text. After the delete, both the table and the form's
    // list are empty.
    const struct {
        bool agentes;
        QList<Campo> campos;
        const char* tabela;
    } casos[] = {
        {true, CamposAgente, "TCEPI_AGENTEPOLITICO"},
        {false, CamposResponsavel, "TCEPI_RESPOSANVEL"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        auto f = abre(c.agentes);
        clica(f.get(), "btnInserir");
        for (const Campo& campo : c.campos)
            preenche(f.get(), campo.nome, campo.valor);
        clica(f.get(), "btnOk");
        // Asserted first so that the empty table afterwards shows the delete, not a failed insert.
        ASSERT_EQ(1, linhas(QStringLiteral("SELECT CODIGO FROM %1").arg(QLatin1String(c.tabela))).size());
        gravador.limpa();
        gravador.responde(Botao::Sim);
        clica(f.get(), "btnExcluir");
        EXPECT_EQ(QStringList{"VIV-EZ | Deseja Realmente Excluir o Agente Político?"}, gravador.textos());
        EXPECT_TRUE(linhas(QStringLiteral("SELECT CODIGO FROM %1").arg(QLatin1String(c.tabela))).isEmpty());
        EXPECT_EQ(0, f->lista().RecordCount());
    }
}
} // namespace

TEST_F(AgPoliticoTest, TextTheDatabaseCannotHoldIsRefusedNamingTheField)
{
    const struct {
        const char* campo;
        QString valor;
        QString rotulo;
        QString mostrado;
    } casos[] = {
        {"edNOME", QStringLiteral("JOSE \U0001F600 SILVA"), QStringLiteral("Nome do Agente"), QStringLiteral("\"\U0001F600\"")},
        {"edMUNICIPIO", QStringLiteral("东京"), QStringLiteral("Cidade"), QStringLiteral("\"东\"")},
        {"edNOME", QStringLiteral("JOSE\aSILVA"), QStringLiteral("Nome do Agente"), QStringLiteral("código 7 (caractere de controle)")},
    };
    auto f = abre(true);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        clica(f.get(), "btnInserir");
        for (const auto& campo : CamposAgente)
            preenche(f.get(), campo.nome, campo.nome == QLatin1String(c.campo) ? c.valor : campo.valor);
        gravador.limpa();
        clica(f.get(), "btnOk");
        EXPECT_EQ(QStringLiteral("O campo \"%1\" contém um caractere que não pode ser gravado: %2.\n"
                                 "Retire-o e tente novamente.").arg(c.rotulo, c.mostrado),
                  ultimaMensagem());
        // Focus goes to the offending field and the typed text stays, with nothing saved. Cancel
        // clears the way for the next case.
        EXPECT_EQ(QString::fromLatin1(c.campo), f->focusWidget()->objectName());
        EXPECT_TRUE(f->emEdicao()); // what was typed stays, to be mended
        EXPECT_EQ(c.valor, filho<QLineEdit>(f.get(), c.campo)->text());
        EXPECT_TRUE(linhas(QStringLiteral("SELECT NOME FROM TCEPI_AGENTEPOLITICO")).isEmpty());
        clica(f.get(), "btnCancelar");
    }
    // Accented Portuguese text is Windows-1252 and goes through.
    clica(f.get(), "btnInserir");
    for (const auto& campo : CamposAgente)
        preenche(f.get(), campo.nome, campo.nome == QLatin1String("edNOME") ? QStringLiteral("JOÃO ASSUNÇÃO – “FILHO”") : campo.valor);
    gravador.limpa();
    clica(f.get(), "btnOk");
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << ultimaMensagem().toStdString();
    EXPECT_EQ(QStringList{QStringLiteral("JOÃO ASSUNÇÃO – “FILHO”")}, linhas(QStringLiteral("SELECT NOME FROM TCEPI_AGENTEPOLITICO")));
}

// A value copied from a spreadsheet's cell and pasted into a field of the
// form is saved without the line break the spreadsheet copies with it (a
// value that fills the field included), and accents copied as combining marks
// are saved as the letters they make; a line break within the value is still
// refused on "Ok", naming the field, and nothing is saved.
TEST_F(AgPoliticoTest, AValuePastedFromASpreadsheetIsSavedWithoutItsLineBreakAndComposed)
{
    const struct {
        const char* campo;
        QString colado;
        const char* coluna;
        // A trailing line break, LF or CRLF, is dropped. A letter followed by a combining tilde or
        // cedilla is saved as the single composed letter. An empty expected value marks the case
        // that must be refused.
        QString salvo;     // empty: refused on Ok
    } casos[] = {
        {"edNOME", "JOSE DA SILVA\r\n", "NOME", "JOSE DA SILVA"},
        {"edUF", "PE\n", "UF", "PE"},
        {"edNOME", QStringLiteral("JOA\u0303O DA SILVA\n"), "NOME", QStringLiteral("JOÃO DA SILVA")},
        {"edMUNICIPIO", QStringLiteral("SA\u0303O LOURENC\u0327O DA MATA"), "MUNICIPIO", QStringLiteral("SÃO LOURENÇO DA MATA")},
        {"edNOME", "JOSE\nSILVA", "NOME", {}},
    };
    auto f = abre(true);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colado.toStdString());
        // Emptied each pass so that the read-back shows only this case's save.
        executa({"DELETE FROM TCEPI_AGENTEPOLITICO"});
        clica(f.get(), "btnInserir");
        // All fields but the one under test are typed normally; that one receives only the pasted
        // value.
        for (const auto& campo : CamposAgente)
            if (campo.nome != QLatin1String(c.campo))
                preenche(f.get(), campo.nome, campo.valor);
        auto* e = filho<QLineEdit>(f.get(), c.campo);
        ASSERT_NE(nullptr, e);
        e->setFocus();
        QGuiApplication::clipboard()->setText(c.colado);
        // Ctrl+V is sent to the line edit itself, so the value arrives through the widget's paste
        // path rather than through setText.
        QKeyEvent colar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(e, &colar);
        gravador.limpa();
        clica(f.get(), "btnOk");
        const QStringList salvos = linhas(QStringLiteral("SELECT %1 FROM TCEPI_AGENTEPOLITICO").arg(QLatin1String(c.coluna)));
        if (!c.salvo.isEmpty()) {
            EXPECT_TRUE(gravador.mostradas().isEmpty()) << ultimaMensagem().toStdString();
            EXPECT_EQ(QStringList{c.salvo}, salvos);
            // Saved cases stop here; the form has already left edit mode, so no cancel is needed.
            continue;
        }
        // A line break inside the value is refused as control character 10, naming the field's
        // label.
        EXPECT_EQ(QStringLiteral("O campo \"Nome do Agente\" contém um caractere que não pode ser gravado: código 10 "
                                 "(caractere de controle).\nRetire-o e tente novamente."),
                  ultimaMensagem());
        EXPECT_TRUE(salvos.isEmpty());
        EXPECT_TRUE(f->emEdicao());
        clica(f.get(), "btnCancelar");
    }
}

namespace {
// Two workstations on one registration: another user's change to another field
// survives this user's save and is shown after it; a change to the same field
// refuses the save with its message, keeps what was typed over the newer row,
// and "&Ok" then saves it.
TEST_F(AgPoliticoTest, AnotherUsersChangeIsNeverSilentlyOverwritten)
{
    auto f = abre(false);
    clica(f.get(), "btnInserir");
    for (const Campo& campo : CamposResponsavel)
        preenche(f.get(), campo.nome, campo.valor);
    clica(f.get(), "btnOk");
    auto* nome = filho<QLineEdit>(f.get(), "edNOME");
    auto* municipio = filho<QLineEdit>(f.get(), "edMUNICIPIO");

    // Another user changes only MUNICIPIO while this user edits NOME. The save keeps both changes,
    // and the form shows the newer municipality.
    clica(f.get(), "btnAlterar");
    preenche(f.get(), "edNOME", "MARIA CONTADORA SILVA");
    executa({"UPDATE TCEPI_RESPOSANVEL SET MUNICIPIO = 'RECIFE'"}); // the other workstation
    clica(f.get(), "btnOk");
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(QStringList{"MARIA CONTADORA SILVA|RECIFE"}, linhas("SELECT NOME, MUNICIPIO FROM TCEPI_RESPOSANVEL"));
    EXPECT_EQ(QStringLiteral("RECIFE"), municipio->text());

    clica(f.get(), "btnAlterar");
    preenche(f.get(), "edNOME", "MARIA C. SOUZA");
    // This time the other user also changes NOME. The save is refused with the conflict message,
    // and the row keeps the other user's values.
    executa({"UPDATE TCEPI_RESPOSANVEL SET NOME = 'OUTRO NOME', MUNICIPIO = 'CARUARU'"});
    clica(f.get(), "btnOk");
    ASSERT_EQ(1, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
    EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("alterado ou excluído por outro usuário"))) << ultimaMensagem().toStdString();
    EXPECT_EQ(QStringList{"OUTRO NOME|CARUARU"}, linhas("SELECT NOME, MUNICIPIO FROM TCEPI_RESPOSANVEL"));
    EXPECT_TRUE(f->emEdicao());
    // The typed name survives over the newer row, while the untouched field shows the other user's
    // CARUARU.
    EXPECT_EQ(QStringLiteral("MARIA C. SOUZA"), nome->text());
    EXPECT_EQ(QStringLiteral("CARUARU"), municipio->text());

    gravador.limpa();
    // A second "Ok" writes the typed name over the newer row without a message and keeps CARUARU.
    clica(f.get(), "btnOk");
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(QStringList{"MARIA C. SOUZA|CARUARU"}, linhas("SELECT NOME, MUNICIPIO FROM TCEPI_RESPOSANVEL"));
    EXPECT_FALSE(f->emEdicao());
}
} // namespace
