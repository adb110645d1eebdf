#pragma once
// What the forms of the court registrations have in common: a record dataset
// R of its own on the year's connection (agents, technical persons, managers,
// orderers; data/CadastrosTribunal.h) edited
// through data-aware controls, a read-only list `cdsLista` of the table on the
// current year's connection, browse mode at rest and edit mode from "&Inserir"
// or "&Alterar" to "&Ok" or "&Cancelar", navigation through the list, and the
// save of the record (registrations/GravacaoRegistro.h) on that connection.
//
// A save is never reported as done unless it was committed: when the database
// refuses a change, the form stays in edit mode with the record as typed.
#include "data/CadastrosTribunal.h"
#include "data/Conexao.h"
#include "data/Sessao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"
#include "registrations/GravacaoRegistro.h"
#include "ui/Controles.h"

#include <QDialog>
#include <QVariantMap>
#include <functional>

class QHBoxLayout;
class QTableView;

class QShowEvent;

namespace vivez {

class DataSetModel;
class VinculoDados;

// Caption of the program's plain boxes and questions.
inline const QString TituloCadastro = QStringLiteral("VIV-EZ");

// Runs a command of a form: a silent abort is ignored, any other failure is
// shown in an error box (as the application's last handler would).
void executaComando(const std::function<void()>& comando);

// Runs `aoMostrar` as a command the first time the program shows the form
// (a showing the window system repeats does not count); `mostrado` keeps
// whether it ran.
void primeiraExibicao(const QShowEvent* e, bool& mostrado, const std::function<void()>& aoMostrar);

// A data-aware edit of a field (object name "ed" + field) that takes at most
// `tamanho` characters, and a command button of the forms.
EditDados* novoEditDados(const QString& campo, int tamanho);
BotaoPacote* novoBotao(const char* nome, const QString& texto, int tag = 0);

class TFrmCadastro : public QDialog {
    Q_OBJECT
public:
    ~TFrmCadastro() override;

    ClientDataSet& registro() { return R; }
    // The list of the table's rows and the grid that shows it.
    ClientDataSet& lista() { return cdsLista; }
    QTableView* grade() const { return DBGrid1; }
    // Whether the form is in edit mode (between insert or alter and the end of the edit).
    bool emEdicao() const { return m_emEdicao; }

protected:
    TFrmCadastro(const Sessao& sessao, CadastroTribunal cadastro, const QString& topicoAjuda, QWidget* parent);

    Conexao& conexao() const { return m_sessao.conexao(); }

    Sessao m_sessao;
    BotaoPacote* btnAjuda = nullptr;    // placed by each form on its top bar
    QTableView* DBGrid1 = nullptr;
    DataSetProvider dspLista;
    ClientDataSet cdsLista;

    // Construction: the bars with the command buttons, and the record's fields
    // in the order Enter, Down and Up move through them.
    QHBoxLayout* criaBarraSuperior();
    QHBoxLayout* criaBarraInferior();
    void registraCampo(QWidget* campo);
    VinculoDados* vinculo() const { return m_vinculo; }

    // ---- what each form gives
    virtual QString sqlLista() const = 0;           // the list's design query
    virtual QString sqlNavegacao() const = 0;       // the list loaded by the navigation buttons
    virtual QWidget* campoFocoEdicao() const = 0;   // focus after insert and alter
    // The checks of "&Ok", in order: the first that fails shows its message,
    // takes the focus and returns false.
    virtual bool camposValidos() { return true; }
    // Whether the focus may leave the field by Enter, Down or Up.
    virtual bool podeSairDoCampo(QWidget* campo) { Q_UNUSED(campo); return true; }
    virtual void Excluir() = 0;
    virtual void aposAbrirLista() {}
    virtual void mostraRegistro() {}                // after a double click on the list
    virtual void aposModoConsulta() {}

    // ---- the pattern
    void FormShow();
    void Inserir();
    void Alterar();
    void Ok();
    void Cancelar();
    void Primeiro();
    void Anterior();
    void Proximo();
    void Ultimo();
    void ListaDuploClique();

    void modoConsulta();
    void modoEdicao();
    // Reopens R on one key (0: empty, ready for a new record).
    void reabreRegistro(const QVariant& codigo);
    // Reopens the list with a query and its parameters.
    void abreLista(const QString& sql, const QVariantMap& parametros = {});
    // Saves R on the connection (GravacaoRegistro::salva) and shows the record
    // as the save left it. True only when everything was committed.
    bool salva();

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    DataSetProvider dspRegistro;
    ClientDataSet R;
    QString m_topicoAjuda;

private:
    void navega(bool extremo, bool paraFrente);

    BotaoPacote* btnInserir = nullptr;
    BotaoPacote* btnAlterar = nullptr;
    BotaoPacote* btnExcluir = nullptr;
    BotaoPacote* btnOk = nullptr;        // Tag 55
    BotaoPacote* btnCancelar = nullptr;  // Tag 55
    BotaoPacote* btnVoltar = nullptr;
    BotaoPacote* btnPrimeiro = nullptr;
    BotaoPacote* btnAnterior = nullptr;
    BotaoPacote* btnProximo = nullptr;
    BotaoPacote* btnUltimo = nullptr;
    void moveFoco(QWidget* de, int passo);

    VinculoDados* m_vinculo = nullptr;
    DataSetModel* m_modeloLista = nullptr;
    QList<QWidget*> m_campos;
    bool m_emEdicao = false;
    bool m_mostrado = false;
};

} // namespace vivez
