#pragma once
// The registration forms with two pages, "Cadastro" (the record) and
// "Visualizar" (the list with its search by code or by name and the count of
// rows found): political agents and technical persons responsible.
#include "registrations/FormCadastro.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace vivez {

// The list query of a registration of people of a type: CODIGO, CPF, NOME
// and the TIPO coded '1', '2'... shown by its name in `tipos`, on one line.
QString SqlListaPorTipo(const QString& tabela, const QStringList& tipos);

class TFrmCadastroPaginas : public TFrmCadastro {
    Q_OBJECT
public:
    QTabWidget* PageControl1 = nullptr;
    QWidget* tsCadastro = nullptr;
    QWidget* tsVisualizar = nullptr;
    QLineEdit* edPesquisar = nullptr;
    QGroupBox* rdOpcao = nullptr;
    QRadioButton* rbCodigo = nullptr;
    QRadioButton* rbDescricao = nullptr;
    BotaoPacote* btnPesquisar = nullptr;
    QLabel* pnMsg = nullptr;
    EditDados* edCPF = nullptr;

    void Pesquisar();

protected:
    // `sqlLinha`: the list query on one line, ending with a blank.
    TFrmCadastroPaginas(const Sessao& sessao, CadastroTribunal cadastro, const QString& sqlLinha, const QString& titulo,
                        QWidget* parent);

    // Puts a field with its label on the "Cadastro" page (the next row of its
    // grid) and into the key order.
    void adicionaCampo(const QString& rotulo, QWidget* campo, int colunas = 1);

    QString sqlLista() const override { return m_sqlLinha; }
    QString sqlNavegacao() const override { return m_sqlLinha + QStringLiteral(" ORDER BY CODIGO"); }
    bool podeSairDoCampo(QWidget* campo) override;
    void aposAbrirLista() override;
    void mostraRegistro() override;
    void aposModoConsulta() override;

    // The first check of "&Ok" that fails shows "Campo "<rotulo>" de
    // Preenchimento Obrigatório", takes the focus and gives false.
    bool obrigatorio(bool preenchido, const QString& rotulo, QWidget* campo);
    static bool temTexto(const EditDados* campo);
    // The CPF typed passes its check digits (the box and the focus otherwise).
    bool cpfValido();
    // Deletes R's current record and saves; the list is reopened when it was written.
    void excluiRegistro();

private:
    QString m_sqlLinha;
    QGridLayout* m_grade = nullptr;
};

} // namespace vivez
