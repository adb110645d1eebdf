// The forms that keep typed rows or fields until a save, closed over them by
// "Fechar"/"Voltar", Esc or the title bar's close: each asks first. "Não"
// keeps the form open with what was typed; "Sim" closes it and drops it,
// nothing written; with nothing typed nothing is asked.
#include "CadastroTeste.h"

#include "data/Configuracao.h"
#include "registrations/UEnte.h"
#include "registrations/UFonte.h"
#include "registrations/UParamCaixa.h"
#include "registrations/UPlanoContas.h"
#include "registrations/UTecnicoResponsavel.h"
#include "reports/Tabelas.h"
#include "ui/UCaminhoNotas.h"

#include <QCloseEvent>
#include <QFile>
#include <QShortcut>
#include <QTableView>

using namespace vivez;
using namespace vivez::teste;

namespace {

// The one box expected when a form is closed over something typed, written as gravador.textos()
// lists it: the title, " | ", then the text.
const QString Pergunta = QString::fromUtf8("VIV-EZ | Existem Alterações que não foram Salvas.\nDeseja Sair sem Salvar?");

// The three ways of closing that fecha acts out: the form's own button, the Esc key, or a close
// event like the title bar's.
enum class Via { Botao, Esc, Fechamento };

// Gives only the SCOPED_TRACE labels, so a failure names the way of closing; Via::Fechamento falls
// to the default.
const char* nomeVia(Via v)
{
    switch (v) {
    case Via::Botao:
        return "the button";
    case Via::Esc:
        return "Esc";
    default:
        return "the title bar's close";
    }
}

// Reads the whole file; a file that cannot be opened gives "<missing>", so a file that never
// existed still reads the same before and after a close that wrote nothing.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A form of the table: made and shown, with something typed or not.
struct Forma {
    const char* nome;
    const char* botao;        // its "Fechar"/"Voltar" (none: null)
    // Only the first test reads this list for the button; the second closes by button whenever
    // botao is set, so the registration form, with only Fechamento here, is also closed by
    // "btnVoltar" there.
    QList<Via> vias;          // the ways that close it over what was typed
    std::function<std::unique_ptr<QDialog>()> abre;
    std::function<void(QDialog*)> digita;
    std::function<QString(QDialog*)> digitado;   // what was typed, as the form holds it
    QString esperado;                            // ... after digita
    std::function<QString()> gravado;            // what is stored
};

class FechaSemSalvar : public CadastroTeste {
protected:
    // Seeds the cash account in CADCLI, one source of funds and one chart row, so the forms that
    // edit an existing row have one to change.
    void SetUp() override
    {
        CadastroTeste::SetUp();
        executa({"UPDATE CADCLI SET TCEPICAIXA = '11111010101'",
                 "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('0001', 'RECURSOS PROPRIOS')",
                 "INSERT INTO CONPLA_TCE (BALCO, TITCO, ESCRITURACAO) VALUES ('2111101', 'FORNECEDORES', 'S')"});
        abreModulo();
    }

    // Built again on each call; the gravado lambdas capture this so they can query the test
    // database through linhas.
    QList<Forma> formas()
    {
        const auto sessao = [] { return sessaoDoModulo(); };
        // Table III's list: its processes as the form holds them, and its file.
        const auto processos = [](QDialog* d) {
            // Only the two Table III entries are given processos, and their abre builds a
            // TTabela_III.
            auto* f = static_cast<TTabela_III*>(d);
            QStringList r;
            // Walks cdsLicit from First to Eof, which moves its cursor; trimmed drops the field's
            // padding before the processes are joined by commas.
            for (f->cdsLicit.First(); !f->cdsLicit.Eof(); f->cdsLicit.Next())
                r << f->cdsLicit.FieldByName("PROCESSO").AsString().trimmed();
            return r.join(',');
        };
        const auto lista = [] { return QString::fromLatin1(conteudo(TabelaIII::caminho())); };
        return {
            {"Table III", "btncancelar", {Via::Botao, Via::Esc, Via::Fechamento},
             [sessao] { return std::make_unique<TTabela_III>(sessao()); },
             [](QDialog* d) {
                 auto* f = static_cast<TTabela_III*>(d);
                 // Append and Post change only the form's in-memory list, so lista shows the file
                 // untouched until a save.
                 f->cdsLicit.Append();
                 f->cdsLicit.FieldByName("PROCESSO").SetAsString("001/2013");
                 f->cdsLicit.Post();
             },
             processos, "001/2013", lista},
            // its one saved row deleted by Ctrl+Del in the grid
            {"Table III, a row deleted", "btncancelar", {Via::Botao, Via::Esc, Via::Fechamento},
             [sessao] {
                 ClientDataSet salvo;
                 TabelaIII::abre(salvo, TabelaIII::caminho());
                 // Writes the row "001/2013" to the file only if it is empty, so the repeated
                 // openings of this entry all start with that one saved row.
                 if (salvo.IsEmpty()) {
                     salvo.AppendRecord({"001/2013"});
                     TabelaIII::salva(salvo, TabelaIII::caminho());
                 }
                 return std::make_unique<TTabela_III>(sessao());
             },
             [](QDialog* d) {
                 auto* f = static_cast<TTabela_III*>(d);
                 // Emits the grid's Ctrl+Del shortcut as a key press would; with the one row
                 // deleted, processos gives "" and matches esperado.
                 for (QShortcut* atalho : f->DBGrid1->findChildren<QShortcut*>())
                     if (atalho->key() == QKeySequence(Qt::CTRL | Qt::Key_Delete))
                         emit atalho->activated();
             },
             processos, "", lista},
            {"the cash account", "btncancelar", {Via::Botao, Via::Esc, Via::Fechamento},
             [sessao] { return std::make_unique<TFrmParamCaixa>(sessao()); },
             [](QDialog* d) { preenche(d, "DBEdit1", "31110101"); },
             [](QDialog* d) { return static_cast<TFrmParamCaixa*>(d)->cdsCadCli.FieldByName("TCEPICAIXA").AsString(); },
             "31110101", [this] { return linhas("SELECT TCEPICAIXA FROM CADCLI").join(','); }},
            {"the sources of funds", "btncancelar", {Via::Botao, Via::Esc, Via::Fechamento},
             [sessao] { return std::make_unique<TFFonte>(sessao()); },
             [](QDialog* d) {
                 auto& cds = static_cast<TFFonte*>(d)->cdsFonte;
                 // Edit then Post changes the current source row in cdsFonte only; FONCODIGO is
                 // read back to show it was not written.
                 cds.Edit();
                 cds.FieldByName("FONCODIGOTCE").SetAsString("13");
                 cds.Post();
             },
             [](QDialog* d) { return static_cast<TFFonte*>(d)->cdsFonte.FieldByName("FONCODIGOTCE").AsString(); },
             "13", [this] { return linhas("SELECT FONCODIGOTCE FROM FONCODIGO").join(','); }},
            {"the transfer parameters", "btncancelar", {Via::Botao, Via::Esc, Via::Fechamento},
             [] { return std::make_unique<TFrmEnte>(); }, [](QDialog* d) { preenche(d, "edEnte", "202"); },
             [](QDialog* d) { return static_cast<TFrmEnte*>(d)->edEnte->text(); }, "202",
             [] { return QString::fromLatin1(conteudo(CaminhoTCEPEPARAM())); }},
            {"the chart of accounts relationship", "btncancelar", {Via::Botao, Via::Esc, Via::Fechamento},
             [sessao] { return std::make_unique<TFPlanoContas>(sessao()); },
             [](QDialog* d) {
                 auto& cds = static_cast<TFPlanoContas*>(d)->cdsCONPLA_VURN;
                 cds.Edit();
                 cds.FieldByName("CODIGO_TCE").SetAsString("2111101");
                 cds.Post();
             },
             [](QDialog* d) { return static_cast<TFPlanoContas*>(d)->cdsCONPLA_VURN.FieldByName("CODIGO_TCE").AsString(); },
             "2111101", [this] { return linhas("SELECT BALCO, CODIGO_TCE FROM CONPLA_TCE").join(','); }},
            // "&Voltar" is off while a record is typed, and Esc does not close
            // a registration form: the close box is the way left.
            {"a registration form", "btnVoltar", {Via::Fechamento},
             [sessao] { return std::make_unique<TFrmTecnicoResponsavel>(sessao()); },
             [](QDialog* d) {
                 // A new record must be started before edNOME takes a name; gravado counts rows,
                 // so the count must not change.
                 clica(d, "btnInserir");
                 preenche(d, "edNOME", "MARIA");
             },
             [](QDialog* d) { return filho<QLineEdit>(d, "edNOME")->text(); }, "MARIA",
             [this] { return linhas("SELECT COUNT(*) FROM TCEPI_RESPOSANVEL").join(','); }},
            // No button of its own to leave by.
            {"the text editor's path", nullptr, {Via::Esc, Via::Fechamento},
             [] { return std::make_unique<TfrmCaminhoNotas>(); },
             [](QDialog* d) { preenche(d, "edCaminho", "/usr/bin/gedit"); },
             [](QDialog* d) { return static_cast<TfrmCaminhoNotas*>(d)->edCaminho->text(); }, "/usr/bin/gedit",
             [] { return QString::fromLatin1(conteudo(TfrmCaminhoNotas::arquivoIni())); }},
        };
    }

    void fecha(QDialog* d, const Forma& forma, Via via)
    {
        switch (via) {
        case Via::Botao:
            clica(d, forma.botao);
            break;
        case Via::Esc:
            tecla(d, Qt::Key_Escape);
            break;
        case Via::Fechamento:
            // close() sends the close event the title bar's button sends, so the form's own close
            // handling gets the chance to ask.
            d->close();
            break;
        }
        // Delivers the events the click, key or close posted, so the question and the hiding are
        // done before the checks.
        QCoreApplication::processEvents();
    }
};

TEST_F(FechaSemSalvar, ClosingOverWhatWasTypedAsksFirstAndNoKeepsTheFormOpenWithIt)
{
    // 21 (form, way) pairs, each answered "Não" and then "Sim": 42 passes.
    for (const Forma& forma : formas()) {
        for (const Via via : forma.vias) {
            for (const bool sai : {false, true}) {
                SCOPED_TRACE(std::string(forma.nome) + ", " + nomeVia(via) + (sai ? ", Sim" : ", Não"));
                // A fresh form each pass, so a form left open by "Não" does not carry into the
                // next pass.
                auto d = forma.abre();
                d->show();
                // Read before typing, so the last check proves that neither answer wrote anything.
                const QString antes = forma.gravado();
                forma.digita(d.get());
                // If the typing did not take, no question would be due, so the pass stops here.
                ASSERT_EQ(forma.esperado, forma.digitado(d.get()));
                gravador.limpa();
                // Queued before closing, because the box opens while fecha runs.
                gravador.responde(sai ? Botao::Sim : Botao::Nao);
                fecha(d.get(), forma, via);
                EXPECT_EQ(QStringList{Pergunta}, gravador.textos());
                // "Não" must leave the form shown; "Sim" must have closed it.
                EXPECT_EQ(!sai, d->isVisible());
                if (!sai)
                    EXPECT_EQ(forma.esperado, forma.digitado(d.get()));
                EXPECT_EQ(antes, forma.gravado());
            }
        }
    }
}

TEST_F(FechaSemSalvar, ClosingWithNothingTypedAsksNothing)
{
    for (const Forma& forma : formas()) {
        for (const Via via : {Via::Botao, Via::Esc, Via::Fechamento}) {
            // Esc leaves a registration form open; its button closes it when nothing is typed.
            if (via == Via::Botao ? !forma.botao : !forma.vias.contains(via))
                continue;
            SCOPED_TRACE(std::string(forma.nome) + ", " + nomeVia(via));
            auto d = forma.abre();
            d->show();
            gravador.limpa();
            fecha(d.get(), forma, via);
            // On failure, prints every box that was shown.
            EXPECT_TRUE(gravador.textos().isEmpty()) << gravador.textos().join('\n').toStdString();
            EXPECT_FALSE(d->isVisible());
        }
    }
}

} // namespace
