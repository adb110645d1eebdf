// The forms that the main window's commands open, one registration a line.
// A command without a registration here is shown disabled.
#include "app/Comandos.h"
#include "app/SessaoPrograma.h"
#include "registrations/UAcerto.h"
#include "registrations/UAgPolitico.h"
#include "registrations/UAgPoliticoGestorUnidade.h"
#include "registrations/UAgPoliticoOrdenador.h"
#include "registrations/UEnte.h"
#include "registrations/UContaCorrentePI.h"
#include "registrations/UM9.h"
#include "registrations/UParamCaixa.h"
#include "registrations/UPlanoContas.h"
#include "registrations/URelUnidade.h"
#include "registrations/URelacionarFonte.h"
#include "registrations/USagreEntidade.h"
#include "registrations/UTecnicoResponsavel.h"
#include "reports/uPE_ANEXOS.h"
#include "reports/UPlanilhaExecel.h"
#include "reports/uCOP.h"
#include "sagres/UGeraArquivoTXT.h"

#include "ui/UCaminhoNotas.h"

namespace vivez {

// Each caption must match the main window's command table character for character, since the
// factory is looked up by that exact string; a caption that matches no table entry leaves that
// command disabled. Registering the same caption again replaces the earlier factory.
void registraComandosDoPrograma()
{
    // A work-area command: the main window calls this factory with a null owner, and the MDI
    // sub-window frees the form when it is closed.
    registraComando(QStringLiteral("Gerar Arquivos"), [](QWidget* dono) { return new TfrmGeraArquivoTXT(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("Cadastro do Técnico Responsável pelo Envio"),
                    [](QWidget* dono) { return new TFrmTecnicoResponsavel(SessaoDoPrograma(), dono); });
    // Forms opened over the dimmed background or modally receive the main window as owner, and the
    // main window deletes them once they return.
    registraComando(QStringLiteral("Cadastro de Agentes Políticos"),
                    [](QWidget* dono) { return new TFrmAgPolitico(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("Cadastro de Ordenadores de Despesas (por Unidade Orçamentária)"),
                    [](QWidget* dono) { return new TFrmAgPoliticoOrdenador(SessaoDoPrograma(), dono); });
    // Before this factory runs, the main window checks the gestor table and may empty it when rows
    // have no unit.
    registraComando(QStringLiteral("Cadastro de Gestores (por Unidade Orçamentária)"),
                    [](QWidget* dono) { return new TFrmAgPoliticoGestorUnidade(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("Relacionamento do Plano de Contas"),
                    [](QWidget* dono) { return new TFPlanoContas(SessaoDoPrograma(), dono); });
    // Built without the program session, like the text-editor path form below; only the owner is
    // passed.
    registraComando(QStringLiteral("Parâmetros de Transferência (SAGRES)"),
                    [](QWidget* dono) { return new TFrmEnte(dono); });
    registraComando(QStringLiteral("Configurar Elenco Contabil para as Contas Caixa"),
                    [](QWidget* dono) { return new TFrmParamCaixa(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("Relacionamento das Entidades Contábeis (VURN - SAGRES)"),
                    [](QWidget* dono) { return new TFSagreEntidade(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("Relacionamento dos Vinculos de Aplicação"),
                    [](QWidget* dono) { return new TFrmRelacionarFonte(SessaoDoPrograma(), dono); });
    // One form class serves these four commands; each factory fixes which relationship tab it
    // opens, so the choice of tab lives here and not in the main window.
    registraComando(QStringLiteral("Relacionamento Receita Orçamentária"),
                    [](QWidget* dono) { return new TFM9(SessaoDoPrograma(), AbaRelacionamento::ReceitaOrcamentaria, dono); });
    registraComando(QStringLiteral("Relacionamento das Receitas de Dedução"),
                    [](QWidget* dono) { return new TFM9(SessaoDoPrograma(), AbaRelacionamento::Deducao, dono); });
    registraComando(QStringLiteral("Relacionamento Receita Extra"),
                    [](QWidget* dono) { return new TFM9(SessaoDoPrograma(), AbaRelacionamento::ReceitaExtra, dono); });
    registraComando(QStringLiteral("Relacionamento Despesa Extra"),
                    [](QWidget* dono) { return new TFM9(SessaoDoPrograma(), AbaRelacionamento::DespesaExtra, dono); });
    registraComando(QStringLiteral("Acertar Envio do Elenco Contábil"),
                    [](QWidget* dono) { return new TfrmContaContabilPI(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("Acertar Envio das Contas Correntes"),
                    [](QWidget* dono) { return new TfrmContaCorrentePI(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("Acerta Informações Gerais para Exportação"),
                    [](QWidget* dono) { return new TfrmAcerto(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes"),
                    [](QWidget* dono) { return new TfrmRelUnidade(SessaoDoPrograma(), dono); });
    // Planilha is a side-bar command opened modally, so its form is shown only if it is a QDialog;
    // any other widget would be created and deleted without being shown.
    registraComando(QStringLiteral("Planilha"),
                    [](QWidget* dono) { return new TFrmPlanilhaExecel(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("Caminho do Editor de Texto (Bloco de Notas)"),
                    [](QWidget* dono) { return new TfrmCaminhoNotas(dono); });
    registraComando(QStringLiteral("ANEXOS"),
                    [](QWidget* dono) { return new TfrmPE_ANEXOS(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("LC101"), [](QWidget* dono) { return new TfrmPE_LC101(SessaoDoPrograma(), dono); });
    registraComando(QStringLiteral("REGIONAIS"),
                    [](QWidget* dono) { return new TfrmPE_REGIONAIS(SessaoDoPrograma(), dono); });
    // The owner argument is ignored; as a work-area command the main window passes null anyway and
    // parents the form to a new MDI sub-window. Its table entry is hidden, so while registered it
    // still cannot be reached from the bars or through executaComando.
    registraComando(QStringLiteral("4.320"), [](QWidget*) { return new TfrmCOP(SessaoDoPrograma()); });
}

} // namespace vivez
