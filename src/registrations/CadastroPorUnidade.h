#pragma once
// The twin forms that register a political agent per budget unit and period:
// managers (TCEPI_GESTOR through a cdsGESTOR) and expense orderers
// (TCEPI_ORDENADOR through a cdsORDENADOR). One page: the record's fields on
// top, the list of every row below.
#include "registrations/FormCadastro.h"
#include "ui/SaidasCampos.h"

class QLabel;

namespace vivez {

class TFrmCadastroPorUnidade : public TFrmCadastro {
    Q_OBJECT
public:
    EditDados* edCODIGO_AG = nullptr;
    BotaoPacote* btnPesqAgente = nullptr;   // Tag 55
    EditDados* edCPF = nullptr;             // shown from the record
    EditDados* edNOME = nullptr;            // shown from the record
    EditDados* edUNIDADE = nullptr;
    BotaoPacote* btnPesqUnidade = nullptr;  // Tag 55
    EditDados* edNOME_UNIDADE = nullptr;    // shown from the record
    DataEditDados* edDTINI = nullptr;
    DataEditDados* edDTFIM = nullptr;
    BotaoPacote* btnTodasUnidades = nullptr; // Tag 55
    BotaoPacote* btnExcluirTodos = nullptr;
    QLabel* lblAviso = nullptr;

    // The code fields, when they are left after a change: the agent or the
    // unit is looked up and its fields filled, or cleared with a message.
    void SaiCodigoAgente();
    void SaiCodigoUnidade();
    void PesquisaAgente();
    void PesquisaUnidade();
    void ExcluirTodos();
    // Registers the record's agent and dates for every budget unit.
    void CadastraTodasUnidades();

protected:
    struct Textos {
        QString tabela;           // TCEPI_GESTOR, TCEPI_ORDENADOR
        QString alias;            // G, O
        QString titulo;
        QString topicoAjuda;
        QString pessoa;           // gestor, ordenador (the warning)
        QString botaoTodas;
        QString perguntaExcluirTodos;
        QString perguntaTodas;
        QString sucessoTodas;
        bool apagarSoComUnidade;  // the payable commitments' units by an inner join
    };
    TFrmCadastroPorUnidade(const Sessao& sessao, CadastroTribunal cadastro, const Textos& textos, QWidget* parent);

    QString sqlLista() const override;
    QString sqlNavegacao() const override { return sqlLista(); }
    QWidget* campoFocoEdicao() const override { return edCODIGO_AG; }
    void Excluir() override;

private:
    bool editando() const;
    void defineCampos(const QStringList& campos, const QVariantList& valores);
    Textos m_textos;
    SaidasCampos m_saidas{this};
};

} // namespace vivez
